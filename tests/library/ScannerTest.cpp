/*
 * Checks which files count as songs, how the folder walk copes with links, pipes and unreadable
 * folders, where the music root comes from and how the default song is copied out. Tests lay out
 * real files in temporary folders, scan them and compare the returned paths, with the log telling
 * what was skipped. Scanning with true walks the music root, with false the persistent data
 * folder. The root, the resource root and the folder locator are process-wide, so the fixture or
 * the test itself resets them afterwards.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "LibraryFixture.h"
#include "engine/MusicFolder.h"
#include "engine/Resources.h"
#include "engine/platform/desktop/DataFolder.h"
#include "library/SongsScanner.h"

using namespace library;

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {
class Scanner : public LibraryTest {
protected:
    // Creates a file (and its folders) below the music root; returns its full path.
    std::string Put(const std::string& relative, const std::string& content = "x") {
        fs::path p = music.path() / relative;
        fs::create_directories(p.parent_path());
        WriteText(p.string(), content);
        return p.string();
    }
    // For tests that check which songs are found but not in what order. It sorts its own copy, so
    // the caller's list stays as it was.
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};
}  // namespace

// The end of the text alone decides, and the paths need not exist. A bare ".ogg" counts, although
// std::filesystem sees no extension in such a name, while a trailing space or slash spoils the
// match.
TEST(SongsScannerFilter, AcceptsTheFiveExtensionsInAnyCaseAndNothingElse) {
    struct Case {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/m/Song.MP3", true}, {"/m/song.mp3", true},      {"/m/a.wav", true},      {"/m/a.M4a", true},
        {"/m/a.flac", true},   {"/m/a.FLAC", true},        {"/m/a.ogg", true},      {".ogg", true},
        {"/m/.ogg", true},     {"/m/song.mp3.bak", false}, {"/m/song.opus", false}, {"/m/song.mp4", false},
        {"/m/songmp3", false}, {"/m/song.mp3 ", false},    {"/m/song.lac", false},  {"", false},
        {"mp3", false},        {"/m/a.wav/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SongsScanner::HasAudioExtension(c.path), c.accepted) << c.path;
}

TEST_F(Scanner, ListsEveryAudioFileAtAnyDepthHiddenOnesAndCopiesIncluded) {
    // The two copy.mp3 files share both name and content and are still listed separately: the scan
    // does not merge songs that look alike.
    std::vector<std::string> want = {
        Put("Song.MP3"),
        Put(".ogg"),
        Put("a/b/c/deep.flac"),
        Put(".hidden/secret.wav"),
        Put("a/.dot.m4a"),
        Put("one/copy.mp3", "same"),
        Put("two/copy.mp3", "same"),
    };
    Put("song.mp3.bak");
    Put("song.opus");
    Put("a/notes.txt");
    Put("a/b/cover.jpeg");
    fs::create_directories(music.path() / "empty.mp3");  // a folder, not a file
    EXPECT_EQ(Sorted(SongsScanner::ScanForAudioFiles(true)), Sorted(want));
    EXPECT_EQ(Sorted(Await(SongsScanner::ScanForAudioFilesAsync(true))), Sorted(want));
}

// The folder "sub" is created between the two files and also sorts between them by name. Coming
// last therefore follows from neither order: a folder's own files are listed before the walk goes
// deeper.
TEST_F(Scanner, AFolderComesAfterTheFilesBesideItInListingOrder) {
    Put("z.mp3");
    Put("sub/inner.mp3");
    Put("a.mp3");
    auto found = SongsScanner::ScanForAudioFiles(true);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.back(), (music.path() / "sub/inner.mp3").string());
}

TEST_F(Scanner, WithoutPermissionOnlyThePersistentDataFolderIsScanned) {
    Put("shared.mp3");
    // Only this file has an audio extension. The library file and the thumbnail live in the same
    // folder and must not turn up as songs.
    WriteText(data / "own.ogg", "x");
    WriteText(data / "DeviceLibrary.json", "{}");
    fs::create_directories(data.path() / "Thumbnails");
    WriteText(data / "Thumbnails/0123456789abcdef0123456789abcdef.jpeg", "x");
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(false), std::vector<std::string>{data / "own.ogg"});
}

TEST_F(Scanner, ARootWithoutAudioGivesAnEmptyArrayAndAMissingRootAWarning) {
    Put("readme.txt");
    EXPECT_TRUE(SongsScanner::ScanForAudioFiles(true).empty());
    // A readable folder without songs is a normal result and gives no warning. Only the missing
    // root below does, and even that does not throw.
    EXPECT_FALSE(Logged(LogLevel::Warning, "skipping"));
    SongsScanner::SetRootPath((music.path() / "gone").string());
    EXPECT_TRUE(SongsScanner::ScanForAudioFiles(true).empty());
    EXPECT_TRUE(Logged(LogLevel::Warning, "skipping the folder"));
}

TEST_F(Scanner, FollowsFolderLinksButEntersEachFolderOnceSoLinkLoopsEnd) {
    std::string song = Put("a/song.mp3");
    Put("b/other.flac");
    fs::create_directory_symlink(music.path(), music.path() / "a/loop");        // back to the root
    fs::create_directory_symlink(music.path() / "a", music.path() / "a/self");  // to itself
    fs::create_directory_symlink(music.path() / "b", music.path() / "to-b");    // a second way in
    // A link to a file is listed beside its target, since entering once is a rule for folders. The
    // dangling link leads to no file and is left out, which makes three songs in all.
    fs::create_symlink(music.path() / "a/song.mp3", music.path() / "linked.mp3");
    fs::create_symlink(music.path() / "nowhere.mp3", music.path() / "dangling.mp3");
    auto found = SongsScanner::ScanForAudioFiles(true);
    // Folder b is listed once, by whichever way the walk reaches it first.
    ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
    // Both links to folder a's contents lie inside a, so the walk first enters it by its own name
    // and the exact path can be checked. Folder b may be reached first as "to-b", so below only
    // the ending is compared.
    EXPECT_EQ(std::count(found.begin(), found.end(), song), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), (music.path() / "linked.mp3").string()), 1);
    EXPECT_EQ(
        std::count_if(found.begin(), found.end(), [](const std::string& p) { return p.ends_with("/other.flac"); }), 1);
}

// A named pipe, a socket or a device is no song, even under a song's name: opening a pipe to read
// it would wait for a writer for ever, and the refresh with it.
TEST_F(Scanner, OnlyRegularFilesAreSongsNotPipesSocketsOrLinksToThem) {
    std::string song = Put("song.mp3");
    ASSERT_EQ(::mkfifo((music.path() / "pipe.mp3").c_str(), 0644), 0);
    fs::create_symlink(music.path() / "pipe.mp3", music.path() / "to-pipe.flac");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = (music.path() / "socket.ogg").string();
    // The address holds a short fixed array. A longer temporary path would be copied past its end,
    // and being strictly shorter leaves a zero byte from the initialization as terminator.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(true), std::vector<std::string>{song});
    EXPECT_TRUE(Logged(LogLevel::Warning, "pipe.mp3"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "to-pipe.flac"));
    ::close(sock);
}

TEST_F(Scanner, AFolderThatCannotBeListedIsSkippedWithAWarning) {
    std::string kept = Put("open/kept.mp3");
    Put("locked/hidden.mp3");
    fs::permissions(music.path() / "locked", fs::perms::none);
    // The child may run as another user, who must still get into the music root. Otherwise the
    // root itself would be refused instead of just "locked".
    fs::permissions(music.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    // The superuser reads any folder: then the scan runs in a child that has dropped its rights.
    int pipeFds[2];
    // A failed expectation in the child would not reach the parent's test result, so the child
    // sends its findings as text and the parent checks them.
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group is changed first, because after giving up the superuser's id the process may
        // no longer change it. Status 3 tells a failed drop of rights from status 4, an incomplete
        // report.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string report;
        // Warnings are marked "W " and found songs "P ", so the parent can tell a skipped folder
        // from a listed file.
        int sink = engine::Log::AddSink([&](LogLevel level, const std::string& text) {
            if (level == LogLevel::Warning) report += "W " + text + "\n";
        });
        for (const auto& p : SongsScanner::ScanForAudioFiles(true)) report += "P " + p + "\n";
        engine::Log::RemoveSink(sink);
        // The child then leaves through _exit, so the fixture's teardown runs in the parent only.
        bool ok = ::write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(ok ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buf[4096];
    // The loop ends when no write end is open any more, which is why the parent closed its own
    // first. Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Restored before the assertions, so that a failing one does not leave an unreadable folder
    // behind.
    fs::permissions(music.path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_NE(report.find("P " + kept + "\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("hidden.mp3"), std::string::npos) << report;
    EXPECT_NE(report.find("W SongsScanner: skipping the folder '" + (music.path() / "locked").string() + "'"),
              std::string::npos)
        << report;
}

TEST_F(Scanner, TheDefaultSongIsCopiedOutWholeAtEveryCall) {
    engine::Resources::SetRoot(engine::Resources::Locate(""));
    const std::string bytes = *engine::Resources::Load("audio/Kelpwater - Duskline.mp3");
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(SongsScanner::DefaultSongPath(), data / "Kelpwater - Duskline.mp3");
    Await(SongsScanner::ExtractDefaultSongCoroutine());
    EXPECT_EQ(ReadText(SongsScanner::DefaultSongPath()), bytes);
    // A copy step that skipped an existing file would leave this text in place.
    WriteText(SongsScanner::DefaultSongPath(), "damaged");
    Await(SongsScanner::ExtractDefaultSongCoroutine());
    EXPECT_EQ(ReadText(SongsScanner::DefaultSongPath()), bytes);
    // Without permission the scan always finds the copy.
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(false), std::vector<std::string>{SongsScanner::DefaultSongPath()});
}

TEST_F(Scanner, AMissingDefaultSongResourceFailsTheExtraction) {
    // The music folder is empty, so the song cannot be found below it. The last check shows that
    // the failure leaves no partial copy.
    engine::Resources::SetRoot(music.path().string());
    EXPECT_NE(AwaitError(SongsScanner::ExtractDefaultSongCoroutine()).find("default song"), std::string::npos);
    EXPECT_FALSE(fs::exists(SongsScanner::DefaultSongPath()));
}

// Takes the sources away one by one, from the strongest to the last resort. It runs without the
// fixture, so it has to clear the override and the locator itself.
TEST(SongsScannerRoot, IsTheOverrideElseThePlatformsMusicFolderElseTheSharedStorage) {
    SongsScanner::SetRootPath("/somewhere/music");
    // The override wins over the platform's folder.
    engine::MusicFolder::SetLocator([] { return engine::desktop::ResolveMusicFolder(""); });
    EXPECT_EQ(SongsScanner::RootPath(), "/somewhere/music");
    SongsScanner::SetRootPath("");
    // A platform that names no music folder of its own (a phone) scans its shared storage.
    engine::MusicFolder::SetLocator({});
    EXPECT_EQ(SongsScanner::RootPath(), "/storage/emulated/0");
    // The desktop names its music folder.
    engine::MusicFolder::SetLocator([] { return engine::desktop::ResolveMusicFolder(""); });
    // The actual folder depends on the machine, so the test only asks that it is neither the
    // fallback nor empty.
    EXPECT_NE(SongsScanner::RootPath(), "/storage/emulated/0");
    EXPECT_FALSE(SongsScanner::RootPath().empty());
    engine::MusicFolder::SetLocator({});
}
