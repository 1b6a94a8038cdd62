#include "LibraryScreenFixture.h"
#include "engine/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "libraryui/LoadingPanelUI.h"
#include "libraryui/PlayBtnUI.h"

using namespace library;
using namespace engine;

namespace {
// A library screen scene and an empty run scene, as the application switches between them.
class PlayAndSwitchTest : public LibraryScreenFixture {
protected:
    void SetUp() override {
        LibraryScreenFixture::SetUp();
        scenes->gameObject()->DontDestroyOnLoad();
        Scenes::Register(SceneManager::MusicLibraryScene, [this] { screen = libraryui::LibraryScreenLayout::Build(); });
        Scenes::Register(SceneManager::GameplayScene, [this] { ++runs; });
        board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3")};
    }

    bool PlayOn() const { return screen.play->_button->interactable; }

    int runs = 0;
};
}  // namespace

TEST_F(PlayAndSwitchTest, PlayIsOffUntilASongIsSelected) {
    Open();
    EXPECT_FALSE(PlayOn());
    board->SelectSong("/m/a.mp3");
    EXPECT_TRUE(PlayOn());
}

// Back from a run, the song picked before is the one Play plays: Play stays on and its entry is
// highlighted, the others not.
TEST_F(PlayAndSwitchTest, ComingBackWithASelectionKeepsPlayOnAndHighlightsIt) {
    board->SelectSong("/m/b.mp3");
    Open();
    EXPECT_TRUE(PlayOn());
    const auto& songs = screen.screen->songs();
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0]->_image->color, songs[0]->_defaultColor);
    EXPECT_EQ(songs[1]->_image->color, songs[1]->_selectedColor);
}

// A selected song far down a long list is scrolled into view when the list comes back, and a
// song near the top leaves the list at its top.
TEST_F(PlayAndSwitchTest, ComingBackScrollsTheSelectedSongIntoView) {
    std::vector<Metadata> many;
    for (int i = 0; i < 40; ++i) many.push_back(Record("/m/" + std::to_string(i) + ".mp3"));
    board->Metadatas = many;
    for (int pick : {33, 1}) {
        SCOPED_TRACE(pick);
        board->SelectSong("/m/" + std::to_string(pick) + ".mp3");
        Open();
        Step(2);
        UiRect view = QuadBounds(screen.scroll->GetComponent<RectTransform>()->GetWorldCorners());
        UiRect entry = QuadBounds(
            screen.screen->songs()[static_cast<size_t>(pick)]->GetComponent<RectTransform>()->GetWorldCorners());
        EXPECT_GE(entry.min.y, view.min.y - 0.5f);
        EXPECT_LE(entry.max().y, view.max().y + 0.5f);
        if (pick == 1)
            EXPECT_FLOAT_EQ(screen.scroll->verticalNormalizedPosition(), 1.0f);
        else
            EXPECT_LT(screen.scroll->verticalNormalizedPosition(), 0.5f);
    }
}

TEST_F(PlayAndSwitchTest, PlayOpensThePanelAndLoadsTheRunInTheBackground) {
    Open();
    board->SelectSong("/m/a.mp3");
    screen.play->OnPointerClick();
    EXPECT_FALSE(PlayOn());
    EXPECT_TRUE(screen.loadingPanel->gameObject()->activeInHierarchy());
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(StepUntil([&] { return runs == 1; }, 10));
    EXPECT_EQ(Scenes::activeName(), "Tunnel");
    EXPECT_EQ(board->SelectedSongMeta().SongPath, "/m/a.mp3");
}

TEST_F(PlayAndSwitchTest, ATapOnPlayWhileItIsOffStartsTheRunAllTheSame) {
    Open();
    ASSERT_FALSE(PlayOn());
    screen.play->OnPointerClick();
    EXPECT_TRUE(StepUntil([&] { return runs == 1; }, 10));
}

TEST_F(PlayAndSwitchTest, AScreenThatWasLeftIsNotReachedByALaterSwitch) {
    size_t before = scenes->LoadingScene.count();
    size_t selectedBefore = board->SelectedNewSong.count();
    ASSERT_TRUE(Scenes::LoadImmediately(SceneManager::MusicLibraryScene));
    Step();
    EXPECT_GT(scenes->LoadingScene.count(), before);
    Handle<libraryui::SelectMusicUIManager> left(screen.screen);
    scenes->LoadGameplay();
    Step(2);
    ASSERT_EQ(runs, 1);
    EXPECT_FALSE(left);
    EXPECT_EQ(scenes->LoadingScene.count(), before);
    EXPECT_EQ(board->SelectedNewSong.count(), selectedBefore);
    // Another switch and a selection find nothing of the old screen (a sanitizer run would
    // catch any call into it).
    scenes->LoadGameplay();
    board->SelectSong("/m/a.mp3");
    Step(2);
    EXPECT_EQ(runs, 2);
}
