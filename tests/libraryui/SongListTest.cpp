/*
 * Drives the library screen through its fixture and checks which entries it lists, how a selection
 * is highlighted, and where entries are drawn and tapped. Songs reach the list by two routes: the
 * records in the board's Metadatas when the screen opens, and those found there when Loaded is
 * raised. A tap ends as a selection on the board, and the entry's colour follows that selection,
 * so tests can start from either end. Tests that depend on placement or touch need the layout
 * worked out first and frames stepped afterwards.
 */
#include <glm/glm.hpp>

#include "LibraryScreenFixture.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraphics.h"
#include "libraryui/LoadingPanelUI.h"

using namespace library;
using namespace libraryui;
using namespace engine;

namespace {
// Asks for activeInHierarchy, so the panel also counts as closed when a parent is switched off.
bool PanelOpen(const LibraryScreen& s) {
    return s.loadingPanel->gameObject()->activeInHierarchy();
}

// Taps the middle of an entry as a finger would.
void TapOn(const SongUI& entry) {
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (10, 20) and (30, 60)
    // give (20, 40).
    UiQuad q = entry.GetComponent<RectTransform>()->GetWorldCorners();
    glm::vec2 centre = (q[0] + q[2]) * 0.5f;
    // Touches count y from the opposite edge of the screen: at a height of 1000, a centre at y 300
    // is touched at 700.
    glm::vec2 touch(centre.x, static_cast<float>(Screen::height()) - centre.y);
    // Finger down and up are sent with no frame between them, so callers must Step before they
    // read the selection.
    Input::FingerDown(0, touch);
    Input::FingerUp(0);
}
}  // namespace

TEST_F(LibraryScreenFixture, FirstLaunchShowsThePanelUntilLoadedThenEveryEntryInOrder) {
    Open();
    EXPECT_TRUE(PanelOpen(screen));
    EXPECT_TRUE(Shown().empty());
    // The paths are out of alphabetical order, so the check on Shown() fails if it reports them
    // sorted. The records are in place before Loaded is raised.
    board->Metadatas = std::vector<Metadata>{Record("/m/c.mp3"), Record("/m/a.mp3"), Record("/m/b.mp3")};
    board->Loaded.Raise();
    EXPECT_FALSE(PanelOpen(screen));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"/m/c.mp3", "/m/a.mp3", "/m/b.mp3"}));
    EXPECT_EQ(Entry(0)->Name(), "c") << "the file name without its extension";
    EXPECT_EQ(Entry(0)->transform()->parent(), screen.list);
    EXPECT_EQ(Entry(0)->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(LibraryScreenFixture, ALibraryInMemoryIsListedAtOnceAndEachPathShownOnce) {
    board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3", "One"), Record("/m/b.mp3"),
                                             Record("/m/a.mp3", "Copy with another album")};
    Open();
    EXPECT_FALSE(PanelOpen(screen));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
    // The first record of a path wins: the entry keeps "One" and the later copy's album is
    // ignored.
    EXPECT_EQ(Entry(0)->Album(), "One");
    // A record without an album shows an empty line, as does an empty album.
    EXPECT_EQ(Entry(1)->Album(), "");
    EXPECT_EQ(Entry(1)->_albumText->text, "");
}

TEST_F(LibraryScreenFixture, LoadedWhileListingAddsOnlyThePathsNotShown) {
    board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3")};
    Open();
    SongUI* first = Entry(0);
    // The second load swaps a and b and mixes in two new paths. The old entries keep their places,
    // and the new ones follow in record order.
    board->Metadatas =
        std::vector<Metadata>{Record("/m/b.mp3"), Record("/m/new.mp3"), Record("/m/a.mp3"), Record("/m/new2.mp3")};
    board->Loaded.Raise();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3", "/m/new.mp3", "/m/new2.mp3"}));
    // The same object, not an equal one: a reload keeps existing entries, so pointers to them stay
    // good.
    EXPECT_EQ(Entry(0), first);
    EXPECT_FALSE(PanelOpen(screen));
}

TEST_F(LibraryScreenFixture, SelectingAThenBHighlightsOnlyB) {
    board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3"), Record("/m/c.mp3")};
    Open();
    SongUI* a = Entry(0);
    SongUI* b = Entry(1);
    // Taken as a copy, because the highlight changes the image's own colour.
    const glm::vec4 normal = a->_image->color;
    // If the two colours were equal, the checks below could not tell a highlighted entry from a
    // plain one.
    ASSERT_NE(normal, a->_selectedColor);
    EXPECT_EQ(a->_defaultColor, normal);

    ASSERT_TRUE(board->SelectSong("/m/a.mp3"));
    EXPECT_EQ(a->_image->color, a->_selectedColor);
    // The highlighted entry is held in one static handle shared by the entries, so selecting b
    // replaces a there.
    EXPECT_EQ(SongUI::_clickSongUI.get(), a);
    ASSERT_TRUE(board->SelectSong("/m/b.mp3"));
    EXPECT_EQ(b->_image->color, b->_selectedColor);
    EXPECT_EQ(a->_image->color, normal);
    EXPECT_EQ(Entry(2)->_image->color, normal);
    EXPECT_EQ(SongUI::_clickSongUI.get(), b);
    // Selecting the highlighted song again keeps it highlighted.
    ASSERT_TRUE(board->SelectSong("/m/b.mp3"));
    EXPECT_EQ(b->_image->color, b->_selectedColor);
}

TEST_F(LibraryScreenFixture, ATapSelectsTheSongAndTheSelectionHighlightsIt) {
    board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3")};
    Open();
    // TapOn reads the entry's world corners, so the layout has to be worked out before the tap.
    Canvas::ForceUpdateCanvases();
    SongUI* b = Entry(1);
    TapOn(*b);
    Step(3);
    EXPECT_EQ(board->SelectedSongMeta().SongPath, "/m/b.mp3");
    EXPECT_EQ(b->_image->color, b->_selectedColor);
    EXPECT_NE(Entry(0)->_image->color, Entry(0)->_selectedColor);
}

TEST_F(LibraryScreenFixture, AnEntryReportsItsTapToItsListOnlyWhileTheListExists) {
    board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3")};
    Open();
    SongUI* a = Entry(0);
    ASSERT_TRUE(a->_onClicked);
    // Calls the handler directly, so this tap needs neither layout nor a frame.
    a->OnPointerClick();
    EXPECT_EQ(board->SelectedSongMeta().SongPath, "/m/a.mp3");

    // An entry outlives its screen (taken out of the list first): a tap then selects nothing.
    a->transform()->SetParent(nullptr, true);
    Destroy(screen.screen->gameObject());
    Step();
    // A handle to a destroyed object gives null, so this proves the entry is still alive before it
    // is used again.
    ASSERT_NE(Handle<SongUI>(a).get(), nullptr);
    // b is selected first, so a tap on a that still reached the board would show as a change.
    board->SelectSong("/m/b.mp3");
    a->OnPointerClick();
    EXPECT_EQ(board->SelectedSongMeta().SongPath, "/m/b.mp3");
}

// A long list keeps what it measured of its entries between frames: entries added or switched
// back on after it was drawn are drawn in their places and take taps there.
TEST_F(LibraryScreenFixture, EntriesAddedOrSwitchedOnAfterTheListWasDrawnAreDrawnInPlace) {
    // The range leaves out its end: records(0, 60) makes s0 to s59.
    auto records = [](int from, int to) {
        std::vector<Metadata> out;
        for (int i = from; i < to; ++i) out.push_back(Record("/m/s" + std::to_string(i) + ".mp3"));
        return out;
    };
    board->Metadatas = records(0, 60);
    Open();
    Step();
    // The entries drawn: those whose rectangles meet the list's view, in order.
    auto drawn = [&] {
        std::vector<std::string> paths;
        // Graphics whose object has no SongUI, such as other controls, are skipped.
        for (const UiItem& item : CollectUiGraphics())
            if (auto* song = item.graphic->GetComponent<SongUI>()) paths.push_back(song->Path());
        return paths;
    };
    // The expected answer, worked out from rectangles alone: active entries that overlap the
    // scroll view, without asking what was drawn.
    auto meeting = [&] {
        UiRect view = QuadBounds(screen.scroll->GetComponent<RectTransform>()->GetWorldCorners());
        std::vector<std::string> paths;
        for (const auto& song : screen.screen->songs())
            if (song->gameObject()->activeInHierarchy() &&
                Overlaps(QuadBounds(song->GetComponent<RectTransform>()->GetWorldCorners()), view))
                paths.push_back(song->Path());
        return paths;
    };
    // Two empty lists would compare equal, so an empty drawing must fail here.
    ASSERT_FALSE(drawn().empty());
    EXPECT_EQ(drawn(), meeting());
    // The first 60 paths are listed already, so this load adds s60 to s119.
    board->Metadatas = records(0, 120);
    board->Loaded.Raise();
    Step();
    // Position 0 is the bottom of the list and 1 the top.
    screen.scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    auto bottom = drawn();
    EXPECT_EQ(bottom, meeting());
    ASSERT_FALSE(bottom.empty());
    EXPECT_EQ(bottom.back(), "/m/s119.mp3");
    // An entry switched off and on again while out of view is back in its place.
    SongUI* last = Entry(119);
    last->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(drawn(), meeting());
    EXPECT_NE(drawn().back(), "/m/s119.mp3");
    last->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(drawn(), meeting());
    // The list was one entry shorter while the last was off, so it is scrolled to the bottom again
    // before comparing with the first drawing.
    screen.scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    EXPECT_EQ(drawn(), bottom);
    TapOn(*last);
    Step(3);
    EXPECT_EQ(board->SelectedSongMeta().SongPath, "/m/s119.mp3");
    EXPECT_EQ(last->_image->color, last->_selectedColor);
}

TEST_F(LibraryScreenFixture, EntriesWithoutPathOrNameAreLoggedAndStillShown) {
    // Two kinds of missing value: the name is an empty string, while the path holds no value at
    // all and reads as "" in Shown().
    Metadata nameless = Record("/m/x.mp3");
    nameless.SongName = "";
    Metadata pathless = Record("/m/y.mp3");
    pathless.SongPath.reset();
    board->Metadatas = std::vector<Metadata>{nameless, pathless};
    Open();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"/m/x.mp3", ""}));
    EXPECT_TRUE(Logged(LogLevel::Error, "Name of the song cannot be null or empty."));
    EXPECT_TRUE(Logged(LogLevel::Error, "Path of the song cannot be null or empty."));
}
