/*
 * Plays whole application launches and checks which songs the blackboard ends up with, what the
 * library file holds and how often it is saved. Launch clears the previous world, installs a
 * permission answer, creates the two managers and steps frames until the refresh is over; each
 * test prepares music files first and compares paths afterwards. Files and logs carry over between
 * launches within a test, which is how a second launch meets the library saved by the first. The
 * fixture shares ownership of the blackboard, so its state stays readable after a manager is
 * destroyed.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "AudioFixtures.h"
#include "LibraryFixture.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/platform/headless/HeadlessPermissions.h"
#include "library/Blackboard.h"
#include "library/BlackboardManager.h"
#include "library/MetadataDAL.h"
#include "library/PermissionManager.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Keeps one entry per record: a record without a path yields an empty string, so a comparison of
// lists still notices it.
std::vector<std::string> Paths(const std::vector<Metadata>& records) {
    std::vector<std::string> out;
    for (const Metadata& m : records) out.push_back(m.SongPath.value_or(""));
    return out;
}
}  // namespace

/// Launches of the application's first scene: its managers on their own objects, as the app
/// builds them, each launch on a fresh world.
class Startup : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // Set for each test, because some tests point the root at a folder that holds no
        // resources.
        Resources::SetRoot(Resources::Locate(""));
    }
    void TearDown() override {
        blackboard.reset();
        Permissions::SetService(nullptr);
        LibraryTest::TearDown();
    }

    /// Starts the application with the given answer to the storage question and runs frames
    /// until Loaded or until the refresh has ended.
    void Launch(bool granted) {
        // The previous launch ends: its managers go, its library file lands.
        blackboard.reset();
        // The order matters: the managers go first, then the pool is drained, so a save still
        // running from the last launch is on disk before the next one reads it.
        World::Get().Clear();
        TaskPool::WaitIdle();
        loaded = 0;
        Permissions::SetService(std::make_shared<headless::HeadlessPermissions>(granted));
        blackboard = Blackboard::GetInstance();
        // Added before the managers exist, so that no early raise is missed.
        blackboard->Loaded.Add([this] { ++loaded; });
        Create("BlackboardManager")->AddComponent<BlackboardManager>();
        Create("PermissionManager")->AddComponent<PermissionManager>();
        // Latches that a refresh was seen. refreshing() is false both before the refresh begins
        // and after it ends, and without the latch the wait could stop on the first frame. It also
        // ends launches that find nothing, where loaded stays 0.
        bool started = false;
        ASSERT_TRUE(WaitFor([&] {
            started = started || blackboard->refreshing();
            return loaded > 0 || (started && !blackboard->refreshing());
        }));
        // Nothing more is raised afterwards, and the library file is written.
        Step(5);
        TaskPool::WaitIdle();
    }
    std::vector<Metadata> Records() const { return blackboard->Metadatas.value_or(std::vector<Metadata>{}); }
    std::vector<Metadata> Saved() const { return MetadataDAL::LoadMetadatas().value_or(std::vector<Metadata>{}); }
    // Counts over the whole test, since Launch does not clear the logs: two launches that each
    // save give 2.
    int SaveLines() const {
        int n = 0;
        for (auto& [level, text] : logs) n += level == LogLevel::Info && text == "MetadataDAK: Saving metadata";
        return n;
    }
    std::string Song(const std::string& name, Clip kind = Clip::Mp3) {
        std::string path = music / name;
        // Lets a name contain folders, such as "sub/b.flac".
        fs::create_directories(fs::path(path).parent_path());
        MakeSong(path, kind);
        return path;
    }

    std::shared_ptr<Blackboard> blackboard;
    int loaded = 0;
};

// The two songs differ only in place: the one in the music folder must be absent without the
// permission, while the one in the data folder is still found.
TEST_F(Startup, FirstLaunchWithThePermissionRefusedHoldsTheDefaultSong) {
    Song("shared.mp3");
    std::string own = data / "own.ogg";
    MakeSong(own, Clip::OggVorbis);
    Launch(false);
    EXPECT_EQ(loaded, 1);
    std::vector<Metadata> records = Records();
    ASSERT_EQ(records.size(), 2u);
    std::vector<std::string> paths = Paths(records);
    EXPECT_NE(std::find(paths.begin(), paths.end(), SongsScanner::DefaultSongPath()), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), own), paths.end());
    for (const Metadata& m : records)
        if (m.SongPath == SongsScanner::DefaultSongPath()) {
            EXPECT_EQ(m.SongName, "Kelpwater - Duskline.mp3");
        }
    EXPECT_EQ(Paths(Saved()), paths);
    EXPECT_EQ(SaveLines(), 1);
}

TEST_F(Startup, SecondLaunchLoadsTheSavedLibraryWithoutScanning) {
    std::vector<std::string> first{Song("a.mp3"), Song("sub/b.flac", Clip::Flac)};
    Launch(true);
    ASSERT_EQ(loaded, 1);
    std::vector<std::string> scanned = Paths(Records());
    ASSERT_EQ(scanned, (std::vector<std::string>{first[0], first[1], SongsScanner::DefaultSongPath()}));
    // A song added later shows only after a scan, and there is none now.
    Song("later.mp3");
    Launch(true);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), scanned);
    // The single save belongs to the first launch; loading a saved library writes nothing.
    EXPECT_EQ(SaveLines(), 1);
}

TEST_F(Startup, ASavedLibraryWhoseFilesAreAllGoneIsRebuiltByAScan) {
    std::string a = Song("a.mp3");
    std::string b = Song("b.wav", Clip::Wav);
    Launch(true);
    ASSERT_EQ(Records().size(), 3u) << "the two songs and the built-in one";
    fs::remove(a);
    fs::remove(b);
    // The built-in song has to go too. With one listed file left, the launch would load the
    // shortened library instead of scanning, as in the test with one deleted file. The scan's
    // launch then puts this song back, so it appears in the expected list.
    fs::remove(SongsScanner::DefaultSongPath());
    std::string c = Song("c.m4a", Clip::M4a);
    Launch(true);
    EXPECT_EQ(loaded, 1);
    const std::vector<std::string> now{c, SongsScanner::DefaultSongPath()};
    EXPECT_EQ(Paths(Records()), now);
    EXPECT_EQ(Paths(Saved()), now);
    EXPECT_EQ(SaveLines(), 2);
}

TEST_F(Startup, OneDeletedFileIsLeftOutWhileTheFileStillListsBoth) {
    std::string kept = Song("kept.mp3");
    std::string gone = Song("gone.mp3");
    Launch(true);
    std::vector<std::string> both = Paths(Saved());
    ASSERT_EQ(both, (std::vector<std::string>{kept, gone, SongsScanner::DefaultSongPath()}));
    fs::remove(gone);
    Launch(true);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), (std::vector<std::string>{kept, SongsScanner::DefaultSongPath()}));
    // Missing files are filtered out of the records in memory only; the saved list keeps all three
    // paths.
    EXPECT_EQ(Paths(Saved()), both);
}

TEST_F(Startup, FiveFilesOfWhichTwoFailGiveThreeRecordsInScanOrderThenTheBuiltInSongAndTwoErrorLines) {
    Song("one.mp3");
    Song("two.flac", Clip::Flac);
    Song("deep/three.ogg", Clip::OggOpus);
    WriteText(music / "text.mp3", "not audio at all");
    WriteText(music / "deep/empty.wav", "");
    std::vector<std::string> order;
    // The expected order is taken from the scanner itself, so the test does not depend on how
    // folders are walked. The two unreadable files are dropped by name, leaving three of five.
    for (const std::string& p : SongsScanner::ScanForAudioFiles(true))
        if (p.find("text") == std::string::npos && p.find("empty") == std::string::npos) order.push_back(p);
    ASSERT_EQ(order.size(), 3u);
    order.push_back(SongsScanner::DefaultSongPath());
    Launch(true);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), order);
    EXPECT_EQ(Paths(Saved()), order);
    int errors = 0;
    // rfind with position 0 can match only at the start, so this counts lines that begin with the
    // prefix: one for text.mp3 and one for empty.wav.
    for (auto& [level, text] : logs) errors += level == LogLevel::Error && text.rfind("Exception: ", 0) == 0;
    EXPECT_EQ(errors, 2);
}

TEST_F(Startup, AFailedDefaultSongCopyIsLoggedAndTheStartUpGoesOn) {
    Resources::SetRoot((data / "no-resources"));
    std::string a = Song("a.mp3");
    Launch(true);
    EXPECT_TRUE(Logged(LogLevel::Error, "The default song could not be copied"));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), std::vector<std::string>{a});
}

TEST_F(Startup, NothingFoundSavesNothingAndRaisesNothing) {
    // Without the built-in song and with one unreadable file, no record is left. An empty result
    // must not create a library file.
    Resources::SetRoot((data / "no-resources"));
    WriteText(music / "text.mp3", "not audio");
    Launch(true);
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(MetadataDAL::SaveExists());
    EXPECT_EQ(SaveLines(), 0);
}

TEST_F(Startup, TheManagersEndClearsTheLibraryAndTheSelection) {
    std::string a = Song("a.mp3");
    Launch(true);
    ASSERT_TRUE(blackboard->SelectSong(a));
    BlackboardManager* manager = BlackboardManager::Instance();
    ASSERT_NE(manager, nullptr);
    // A second manager (a reload of the first scene) leaves the shared state alone.
    Create("Duplicate")->AddComponent<BlackboardManager>();
    Step(2);
    EXPECT_TRUE(blackboard->IsMusicSelected());
    EXPECT_EQ(BlackboardManager::Instance(), manager);
    // The test still holds the blackboard, so the emptied fields below show that the manager's end
    // cleared them, not that a new board replaced it.
    Destroy(manager->gameObject());
    Step();
    EXPECT_FALSE(blackboard->IsMusicSelected());
    EXPECT_FALSE(blackboard->Metadatas.has_value());
}
