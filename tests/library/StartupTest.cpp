/*
 * Runs whole launches of the first scene and checks the library that results: the records in
 * memory, the saved file, the log lines and how often Loaded was raised. Songs are put on disk
 * first, then Launch starts the managers with a given answer to the permission question and
 * returns once loading has settled. A second Launch in the same test acts as a restart: the world
 * and the counters start afresh, while the files and the log carry over.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "AudioFixtures.h"
#include "StartupFixture.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/platform/headless/HeadlessPermissions.h"
#include "library/Blackboard.h"
#include "library/BlackboardManager.h"
#include "library/MetadataDAL.h"
#include "library/PermissionManager.h"

using namespace library;

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Reduces records to their paths in list order, so that comparing two results checks the order as
// well. A record without a path becomes an empty string and is not dropped, which keeps the
// lengths equal.
std::vector<std::string> Paths(const std::vector<Metadata>& records) {
    std::vector<std::string> out;
    for (const Metadata& m : records) out.push_back(m.SongPath.value_or(""));
    return out;
}
}  // namespace

TEST_F(Startup, FirstLaunchWithThePermissionRefusedHoldsTheDefaultSong) {
    Song("shared.mp3");
    std::string own = data / "own.ogg";
    MakeSong(own, Clip::OggVorbis);
    Launch(false);
    EXPECT_EQ(loaded, 1);
    std::vector<Metadata> records = Records();
    // Without the permission the data folder is still read, so own.ogg and the default song count,
    // while shared.mp3 in the music folder does not.
    ASSERT_EQ(records.size(), 2u);
    std::vector<std::string> paths = Paths(records);
    // Membership is checked, not position, so either of the two may be listed first.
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
    // The log carries over from the first launch, so a total of 1 means that the second launch
    // saved nothing.
    EXPECT_EQ(SaveLines(), 1);
}

TEST_F(Startup, ASavedLibraryWhoseFilesAreAllGoneIsRebuiltByAScan) {
    std::string a = Song("a.mp3");
    std::string b = Song("b.wav", Clip::Wav);
    Launch(true);
    ASSERT_EQ(Records().size(), 3u) << "the two songs and the built-in one";
    fs::remove(a);
    fs::remove(b);
    // The built-in song has to go too: one surviving file is enough to keep the saved library in
    // use, as the next test shows.
    fs::remove(SongsScanner::DefaultSongPath());
    std::string c = Song("c.m4a", Clip::M4a);
    Launch(true);
    EXPECT_EQ(loaded, 1);
    const std::vector<std::string> now{c, SongsScanner::DefaultSongPath()};
    // c.m4a was never in the saved library, so its presence proves a scan, and the built-in song
    // is back because the start-up copied it again.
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
    EXPECT_EQ(Paths(Saved()), both);
}

TEST_F(Startup, FiveFilesOfWhichTwoFailGiveThreeRecordsInScanOrderThenTheBuiltInSongAndTwoErrorLines) {
    Song("one.mp3");
    Song("two.flac", Clip::Flac);
    Song("deep/three.ogg", Clip::OggOpus);
    WriteText(music / "text.mp3", "not audio at all");
    WriteText(music / "deep/empty.wav", "");
    std::vector<std::string> order;
    // The expected order comes from the scanner itself, with the two bad files left out by name,
    // so the launch is held to the scan order whatever that is. The scan runs before the launch,
    // when the built-in song has not been copied yet, so that one is appended by hand.
    for (const std::string& p : SongsScanner::ScanForAudioFiles(true))
        if (p.find("text") == std::string::npos && p.find("empty") == std::string::npos) order.push_back(p);
    ASSERT_EQ(order.size(), 3u);
    order.push_back(SongsScanner::DefaultSongPath());
    Launch(true);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), order);
    EXPECT_EQ(Paths(Saved()), order);
    int errors = 0;
    // rfind from position 0 can match only at the very start, so this counts error lines that
    // begin with the prefix. Each match adds 1, and the two unreadable files give 2.
    for (auto& [level, text] : logs) errors += level == LogLevel::Error && text.rfind("Exception: ", 0) == 0;
    EXPECT_EQ(errors, 2);
}

TEST_F(Startup, AFailedDefaultSongCopyIsLoggedAndTheStartUpGoesOn) {
    // SetUp points the resources at a real folder; this one does not exist, so the copy of the
    // default song fails while a.mp3 still loads.
    Resources::SetRoot((data / "no-resources"));
    std::string a = Song("a.mp3");
    Launch(true);
    EXPECT_TRUE(Logged(LogLevel::Error, "The default song could not be copied"));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), std::vector<std::string>{a});
}

TEST_F(Startup, NothingFoundSavesNothingAndRaisesNothing) {
    Resources::SetRoot((data / "no-resources"));
    WriteText(music / "text.mp3", "not audio");
    Launch(true);
    // The one candidate is unreadable and the default song cannot be copied, so no record is left.
    // Launch then returns by its second condition, a refresh that has started and ended, because
    // Loaded is not raised.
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
    // The duplicate goes away without the clean-up that the real manager does at its end;
    // otherwise the selection would be lost here.
    EXPECT_TRUE(blackboard->IsMusicSelected());
    EXPECT_EQ(BlackboardManager::Instance(), manager);
    Destroy(manager->gameObject());
    Step();
    EXPECT_FALSE(blackboard->IsMusicSelected());
    // The list is reset to no value, which is different from a loaded library with no songs in it.
    EXPECT_FALSE(blackboard->Metadatas.has_value());
}

TEST_F(Startup, ASavedLibraryOfAnotherMusicFolderIsReadAgainFromTheFolderInUse) {
    // Every scan lists the built-in song's copy too.
    const std::string builtIn = SongsScanner::DefaultSongPath();
    std::string old = Song("old.mp3");
    Launch(true);
    ASSERT_EQ(Paths(Records()), (std::vector<std::string>{old, builtIn}));
    // The next launch names another folder ("/music2" is no part of "/music").
    fs::path music2 = music.path().string() + "2";
    fs::create_directories(music2);
    std::string fresh = (music2 / "new.mp3").string();
    MakeSong(fresh, Clip::Mp3);
    // old.mp3 is still on disk, so it is the change of folder, not a missing file, that rules out
    // the saved library.
    SongsScanner::SetRootPath(music2.string());
    Launch(true);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Paths(Records()), (std::vector<std::string>{fresh, builtIn}));
    EXPECT_EQ(Paths(Saved()), (std::vector<std::string>{fresh, builtIn}));
    EXPECT_TRUE(Logged(LogLevel::Info, "songs outside"));
    // This folder lies beside the fixture's music folder, not inside it, so the test removes it
    // itself.
    fs::remove_all(music2);
}

TEST_F(Startup, ALibraryReadWithoutOrWithThePermissionIsReadAgainWhenTheAnswerChanges) {
    Song("shared.mp3");
    Launch(false);
    ASSERT_EQ(Records().size(), 1u);
    // Allowed now: the library saved from the data folder is the music folder's no more.
    Launch(true);
    std::vector<std::string> withMusic = Paths(Records());
    ASSERT_EQ(withMusic, (std::vector<std::string>{music / "shared.mp3", SongsScanner::DefaultSongPath()}));
    // Refused again: the data folder's songs only.
    Launch(false);
    // shared.mp3 is still on disk, so the refusal alone takes it out of the list.
    EXPECT_EQ(Paths(Records()), std::vector<std::string>{SongsScanner::DefaultSongPath()});
}

TEST(SongsScannerFolders, APathIsInsideAFolderByWholeComponents) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    // Folders match by whole components, so /music2 and /mus are not in /music, and
    // /music/../etc/a.mp3 leads out of it to /etc/a.mp3. A closing slash makes no difference, a
    // folder is not inside itself, and an empty folder name contains nothing.
    for (const Case& c : std::vector<Case>{{"/music/a.mp3", "/music", true},
                                           {"/music/a.mp3", "/music/", true},
                                           {"/music/sub/deep/a.mp3", "/music", true},
                                           {"/music2/a.mp3", "/music", false},
                                           {"/mus/a.mp3", "/music", false},
                                           {"/music/../etc/a.mp3", "/music", false},
                                           {"/music/./a.mp3", "/music/.", true},
                                           {"/music", "/music", false},
                                           {"/a.mp3", "/", true},
                                           {"/music/a.mp3", "", false}})
        EXPECT_EQ(SongsScanner::InFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    EXPECT_TRUE(SongsScanner::SameFolder("/music/", "/music"));
    // The step into a is undone by the two dots and the single dot adds nothing, which leaves
    // /music.
    EXPECT_TRUE(SongsScanner::SameFolder("/music/./a/..", "/music"));
    EXPECT_FALSE(SongsScanner::SameFolder("/music2", "/music"));
}
