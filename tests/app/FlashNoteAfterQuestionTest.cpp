#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "AudioFixtures.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "app/LibraryServices.h"
#include "app/MusicLibraryScene.h"
#include "app/Options.h"
#include "engine/Application.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/UiFocus.h"
#include "library/Blackboard.h"
#include "library/PermissionManager.h"
#include "ui/FlashNotice.h"
#include "ui/QuestionPanel.h"

using namespace library;
using namespace ui;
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
    // Frames run until the note comes; the scan's workers take what time they need.
    ASSERT_TRUE(WaitFor([&] {
        std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
        noteDuringScan = noteDuringScan || (board->refreshing() && FlashNotice::Current() != nullptr);
        return FlashNotice::Current() != nullptr;
    })) << "no note on the first launch";
    EXPECT_FALSE(noteDuringScan) << "the note covered the scan's progress";
    EXPECT_EQ(question->asked, 1);
    EXPECT_FALSE(question->noteWhileAsked) << "the note was on screen while the question was asked";
    Permissions::SetService(nullptr);
    Application::SetPlatform(RuntimePlatform::Headless);
}

namespace {
// A service that leaves the question to the game, remembering the answer it is given.
class GameAsks : public PermissionService {
public:
    bool IsGranted(const std::string&) override { return answer.value_or(false); }
    void Request(const std::string&) override { ++requested; }
    void Allow(const std::string&) override {}
    std::optional<std::string> PlayerQuestion(const std::string&) override {
        return answer ? std::nullopt : std::optional<std::string>("/home/u/Music");
    }
    void Answer(const std::string&, bool granted) override { answer = granted; }
    std::optional<bool> answer;
    int requested = 0;
};
}  // namespace

// Where the platform leaves the question to the game, the list asks it in its own panel, the
// frames go on meanwhile (nothing blocks), the library waits for the answer and the note comes
// after it; Enter answers with the focused Allow.
TEST_F(TestWorld, TheMusicFolderQuestionIsTheGamesOwnPanelAndTheLibraryWaitsForIt) {
    TempDir dir;
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    Application::SetPersistentDataPath(dir.path().string());
    Prefs::Load(dir / "prefs.json");
    auto service = std::make_shared<GameAsks>();
    app::Options options;
    std::filesystem::create_directories(dir / "music");
    EncodeClip(dir / "music/a.wav", Clip::Wav);
    options.musicDir = dir / "music";
    app::SetUpLibraryServices(options, [service](const std::string&) { return service; });
    app::RegisterMusicLibraryScene();
    ASSERT_TRUE(Scenes::LoadImmediately("MusicLibrary"));
    // The question comes once the default song has been copied out, on a worker: wait for it,
    // not for a count of frames that a fast burst of them would use up first.
    ASSERT_TRUE(WaitFor([&] { return QuestionPanel::Current("MusicFolderQuestion") != nullptr; }));
    Step(30);
    EXPECT_EQ(FlashNotice::Current(), nullptr) << "the note came before the answer";
    EXPECT_TRUE(Traced("library", "loaded").empty()) << "the library did not wait for the answer";
    EXPECT_EQ(service->requested, 0) << "the blocking request was made";
    ASSERT_NE(UiFocus::focused(), nullptr);
    EXPECT_EQ(UiFocus::focused()->name(), "Yes");
    PointerInput::KeyDown(NavKey::Enter);
    // The note waits for the scan that the answer starts.
    ASSERT_TRUE(WaitFor([&] { return FlashNotice::Current() != nullptr; }));
    EXPECT_EQ(service->answer, std::optional<bool>(true));
    EXPECT_EQ(QuestionPanel::Current("MusicFolderQuestion"), nullptr);
    // The library's refresh runs only now, and lists the folder's song.
    ASSERT_TRUE(WaitFor([&] {
        Step();
        return !Traced("library", "loaded").empty();
    })) << "the library never loaded after the answer";
    EXPECT_EQ(Traced("library", "loaded").front()["args"][0], 1);
    Permissions::SetService(nullptr);
    PermissionManager::SetPlayerQuestion({});
    Application::SetPlatform(RuntimePlatform::Headless);
}
