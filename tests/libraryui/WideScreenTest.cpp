// The song list in a wide window: the list beside the selected song's panel, at a scale of its
// own, and back to the portrait column when the window turns narrow again.
#include <gtest/gtest.h>

#include "LibraryScreenFixture.h"
#include "TempDir.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "library/SongBests.h"
#include "libraryui/LibraryScreenShape.h"
#include "libraryui/PlayBtnUI.h"
#include "libraryui/SongDetailPanel.h"

using namespace library;
using namespace libraryui;
using namespace engine;

namespace {
class WideScreen : public LibraryScreenFixture {
protected:
    void SetUp() override {
        LibraryScreenFixture::SetUp();
        Application::SetPersistentDataPath(data.path().string());
    }
    void TearDown() override {
        Screen::SetSize(540, 960);
        LibraryScreenFixture::TearDown();
    }
    SongDetailPanel* Panel() const { return screen.detail->gameObject()->GetComponent<SongDetailPanel>(); }
    TempDir data;
};
}  // namespace

TEST(ScreenShapeTest, WideWindowsGetTheirOwnReadableScaleAndTallOnesFitTheReference) {
    struct Case {
        int w, h;
        bool wide;
        float scale;
    };
    const Case cases[] = {
        {540, 960, false, 0.5f},   {1080, 1920, false, 1.0f}, {1000, 900, false, 900.0f / 1920.0f},
        {2560, 1080, true, 0.45f}, {1280, 720, true, 0.42f},  {900, 500, true, 0.42f},
        {2000, 600, true, 0.42f},  {7680, 4320, true, 1.2f},
    };
    for (const Case& c : cases) {
        ScreenShape shape = ScreenShape::For(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(shape.wide, c.wide);
        EXPECT_NEAR(shape.scale, c.scale, 1e-4f);
        // The reference makes the canvas's scale this one, and the banner's strip is its 50 of
        // 320 phone units in the window's pixels.
        const float fit = std::min(c.w / shape.reference.x, c.h / shape.reference.y);
        EXPECT_NEAR(fit, shape.scale, 1e-4f);
        const float bannerPx = 50.0f * std::min(c.w / 320.0f, c.h * 1080.0f / (320.0f * 1920.0f));
        EXPECT_NEAR(shape.bannerUnits * shape.scale, bannerPx, 1e-3f);
    }
}

TEST_F(WideScreen, AWideWindowShowsThePanelWithPlayAndANarrowOneThePlayBar) {
    board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3", "Album A"), Record("/m/b.mp3")};
    Screen::SetSize(2560, 1080);
    Open();
    Step();
    ASSERT_TRUE(screen.shape->shape().wide);
    EXPECT_TRUE(screen.detail->gameObject()->activeInHierarchy());
    EXPECT_FALSE(screen.playBar->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen.play->transform()->parent(), screen.detailPlaySlot->transform());
    EXPECT_EQ(Panel()->title->text, SongDetailPanel::NoSelection);
    // The list ends where the panel begins.
    EXPECT_NEAR(screen.listView->rect().size.x + screen.detail->rect().size.x, screen.shape->column->rect().size.x,
                0.5f);

    Screen::SetSize(540, 960);
    Step(2);
    EXPECT_FALSE(screen.shape->shape().wide);
    EXPECT_FALSE(screen.detail->gameObject()->activeInHierarchy());
    EXPECT_TRUE(screen.playBar->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen.play->transform()->parent(), screen.playBar->transform());
}

TEST_F(WideScreen, ThePanelFollowsTheSelectionItsTitlesAndItsBest) {
    Metadata a = Record("/m/a.mp3", "Field Recordings");
    a.Title = "Battle Music";
    a.Artist = "Søren Holt";
    Metadata b = Record("/m/b.ogg");
    board->Metadatas = std::vector<Metadata>{a, b};
    ASSERT_TRUE(SongBests::Record("/m/a.mp3", 16));
    Screen::SetSize(2000, 600);
    Open();
    board->SelectSong("/m/a.mp3");
    Step();
    SongDetailPanel* panel = Panel();
    EXPECT_EQ(panel->shownPath(), "/m/a.mp3");
    EXPECT_EQ(panel->title->text, "Battle Music");
    EXPECT_EQ(panel->artist->text, "Søren Holt");
    EXPECT_EQ(panel->album->text, "Field Recordings");
    EXPECT_EQ(panel->best->text, "Best 16");
    // The entry says the same: title, the artist and album below it, its best at the right.
    SongUI* entry = Entry(0);
    EXPECT_EQ(entry->Name(), "Battle Music");
    EXPECT_EQ(entry->Album(), "Søren Holt · Field Recordings");
    EXPECT_EQ(entry->_bestText->text, "Best 16");
    EXPECT_EQ(Entry(1)->_bestText->text, "");

    board->SelectSong("/m/b.ogg");
    Step();
    EXPECT_EQ(panel->title->text, "b");
    EXPECT_EQ(panel->artist->text, "");
    EXPECT_EQ(panel->best->text, "No best yet");
    // Its title read later reaches the panel and the entry.
    (*board->Metadatas)[1].Title = "Quiet Morning";
    board->SelectSong("/m/b.ogg");
    board->Updated.Raise();
    Step();
    EXPECT_EQ(panel->title->text, "Quiet Morning");
    EXPECT_EQ(Entry(1)->Name(), "Quiet Morning");
    SongBests::WaitForSaves();
}

// The selected song's title, too long for its line, moves along it a character at a time and
// starts over; the layout trace keeps its whole title; another selection puts it back whole.
TEST_F(WideScreen, ALongTitleMovesAlongItsLineWhileItsEntryIsSelected) {
    Metadata longOne = Record("/m/long.mp3");
    longOne.Title = "A Very Long Title That Cannot Possibly Fit On One Line Of The Song List Even In A Wide Window";
    board->Metadatas = std::vector<Metadata>{longOne, Record("/m/short.mp3")};
    Open();
    SongUI* entry = Entry(0);
    EXPECT_EQ(entry->Name(), *longOne.Title);
    board->SelectSong("/m/long.mp3");
    StepSeconds(SongUI::TickerPause * 0.5);
    EXPECT_EQ(entry->Name(), *longOne.Title) << "it rests first";
    StepSeconds(SongUI::TickerPause * 0.5 + SongUI::TickerStep * 5.5);
    const std::string moved = entry->Name();
    EXPECT_LT(moved.size(), longOne.Title->size());
    EXPECT_EQ(longOne.Title->substr(longOne.Title->size() - moved.size()), moved) << "its start has gone";
    ASSERT_TRUE(entry->GetComponent<LayoutName>());
    EXPECT_EQ(entry->GetComponent<LayoutName>()->name, *longOne.Title);
    // It reaches its end, rests, and starts over from its start.
    size_t shortest = moved.size();
    bool whole = false;
    for (int frame = 0; frame < 60 * 40 && !whole; ++frame) {
        Step();
        shortest = std::min(shortest, entry->Name().size());
        whole = entry->Name() == *longOne.Title;
    }
    EXPECT_TRUE(whole) << "it starts over";
    EXPECT_GT(shortest, 0u) << "its end stays on the line";
    board->SelectSong("/m/short.mp3");
    Step();
    EXPECT_EQ(entry->Name(), *longOne.Title);
    EXPECT_EQ(Entry(1)->Name(), "short") << "a title that fits stays still";
    StepSeconds(3.0);
    EXPECT_EQ(Entry(1)->Name(), "short");
}
