#include "LibraryScreenFixture.h"
#include "engine/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "libraryui/LoadingPanelUI.h"
#include "libraryui/PlayBtnUI.h"

using namespace engine;

namespace {
// A library screen scene and an empty run scene, as the application switches between them.
class PlayAndSwitchTest : public LibraryScreenFixture {
protected:
    void SetUp() override {
        LibraryScreenFixture::SetUp();
        scenes->gameObject()->DontDestroyOnLoad();
        Scenes::Register(SceneManager::MusicLibraryScene, [this] { screen = LibraryScreenLayout::Build(); });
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

TEST_F(PlayAndSwitchTest, ComingBackWithASelectionKeepsPlayOnAndNothingHighlighted) {
    board->SelectSong("/m/b.mp3");
    Open();
    EXPECT_TRUE(PlayOn());
    for (const auto& song : screen.screen->songs()) EXPECT_EQ(song->_image->color, song->_defaultColor);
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
    Handle<SelectMusicUIManager> left(screen.screen);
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
