#include <memory>

#include "TempDir.h"
#include "TestWorld.h"
#include "app/MusicLibraryScene.h"
#include "engine/Application.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"
#include "library/Blackboard.h"
#include "ui/FlashNotice.h"

using namespace engine;

namespace {
// A question that notes whether the flashing note was on screen while it was asked.
class WatchingQuestion : public PermissionService {
public:
    bool IsGranted(const std::string&) override { return false; }
    void Request(const std::string&) override {
        ++asked;
        noteWhileAsked = noteWhileAsked || FlashNotice::Current() != nullptr;
    }
    // Never reached here: allowing is the Settings panel's.
    void Allow(const std::string&) override { ++asked; }
    int asked = 0;
    bool noteWhileAsked = false;
};
}  // namespace

// On a first launch in a window the song list asks the music-folder question, scans, and shows
// the flashing note, one after the other: the note comes once the question is answered and the
// scan's progress is over (the songs are listed), never over either.
TEST_F(TestWorld, TheFlashingNoteWaitsForTheMusicFolderQuestion) {
    TempDir dir;
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    Application::SetPersistentDataPath(dir.path().string());
    Prefs::Load(dir / "prefs.json");
    auto question = std::make_shared<WatchingQuestion>();
    Permissions::SetService(question);
    app::RegisterMusicLibraryScene();
    ASSERT_TRUE(Scenes::LoadImmediately("MusicLibrary"));
    bool noteDuringScan = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
            noteDuringScan = noteDuringScan || (board->refreshing() && FlashNotice::Current() != nullptr);
            return FlashNotice::Current() != nullptr;
        },
        600))
        << "no note on the first launch";
    EXPECT_FALSE(noteDuringScan) << "the note covered the scan's progress";
    EXPECT_EQ(question->asked, 1);
    EXPECT_FALSE(question->noteWhileAsked) << "the note was on screen while the question was asked";
    Permissions::SetService(nullptr);
    Application::SetPlatform(RuntimePlatform::Headless);
}
