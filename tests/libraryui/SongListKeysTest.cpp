#include <string>
#include <vector>

#include "LibraryScreenFixture.h"
#include "engine/GameObject.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/UiFocus.h"
#include "libraryui/SongUI.h"

using namespace library;
using namespace engine;

// The song list by keys alone, over the UI's focus: Up and Down move the selection through the
// songs shown, Enter plays, Tab leaves and comes back to the selected song.
namespace {
class SongListKeysTest : public LibraryScreenFixture {
protected:
    void SetUp() override {
        LibraryScreenFixture::SetUp();
        board->Metadatas = std::vector<Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3"), Record("/m/c.mp3")};
        scenes->LoadingScene.Add([this](SceneType t) { loads.push_back(t); });
    }
    void Press(NavKey key) {
        PointerInput::KeyDown(key);
        Step();
    }
    std::string Selected() const {
        return board->IsMusicSelected() ? board->SelectedSongMeta().SongPath.value_or("") : "(none)";
    }
    std::string Focused() const {
        GameObject* f = UiFocus::focused();
        if (!f) return "(none)";
        auto* song = f->GetComponent<libraryui::SongUI>();
        return song ? song->Path() : f->name();
    }
    std::vector<SceneType> loads;
};
}  // namespace

TEST_F(SongListKeysTest, UpAndDownMoveTheSelectionAndTheFocusGoesWithIt) {
    Open();
    Step();
    EXPECT_EQ(Focused(), "/m/a.mp3") << "the first song has the focus to begin with";
    EXPECT_EQ(Selected(), "(none)");
    // The first Down selects the focused song; the next ones move on, and at the last song the
    // focus leaves the list for the Play button below it.
    std::vector<std::string> selected, focused;
    for (NavKey k : {NavKey::Down, NavKey::Down, NavKey::Down, NavKey::Up, NavKey::Down, NavKey::Down}) {
        Press(k);
        selected.push_back(Selected());
        focused.push_back(Focused());
    }
    EXPECT_EQ(selected,
              (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/b.mp3", "/m/c.mp3", "/m/c.mp3"}));
    EXPECT_EQ(focused,
              (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/b.mp3", "/m/c.mp3", "PlayButton"}));
    EXPECT_TRUE(loads.empty()) << "a key started the run";
    // Tab walks the other controls and comes back into the list on the selected song.
    for (int tabs = 0; Focused() != "/m/c.mp3"; ++tabs) {
        ASSERT_LT(tabs, 10) << "Tab never came back into the list";
        Press(NavKey::Tab);
        EXPECT_TRUE(Focused() == "/m/c.mp3" || UiFocus::focused()->GetComponent<libraryui::SongUI>() == nullptr)
            << "Tab landed on " << Focused() << ", not on the selected song";
    }
}

TEST_F(SongListKeysTest, EnterPlaysTheFocusedSongAndSpaceSelectsIt) {
    Open();
    Step();
    Press(NavKey::Down);
    Press(NavKey::Down);
    // Space presses the focused entry: it selects it, as a tap does, and plays nothing.
    Press(NavKey::Space);
    EXPECT_EQ(Selected(), "/m/b.mp3");
    EXPECT_TRUE(loads.empty());
    Press(NavKey::Enter);
    EXPECT_EQ(loads, std::vector<SceneType>{SceneType::Gameplay});
    EXPECT_EQ(Selected(), "/m/b.mp3");
}

TEST_F(SongListKeysTest, BackOnTheListTheFocusStartsOnTheSelectedSong) {
    board->SelectSong("/m/c.mp3");
    Open();
    Step();
    EXPECT_EQ(Focused(), "/m/c.mp3");
    Press(NavKey::Up);
    EXPECT_EQ(Selected(), "/m/b.mp3");
}
