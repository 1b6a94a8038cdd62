// One program owns a data folder at a time; `analyze` needs no data folder and says what a path that is no file is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "E2E.h"
#include "TempDir.h"
#include "engine/Resources.h"
#include "engine/platform/desktop/DataFolder.h"

namespace fs = std::filesystem;

namespace {
std::string Binary() {
    const char* bin = std::getenv("KESTRUNE_BIN");
    return bin ? bin : "./kestrune";
}
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Everything a run printed, both streams, and its status.
Captured RunBoth(const std::string& args) {
    return CaptureCommand(Binary() + " " + args + " 2>&1");
}

// Holds the data folder's lock as a running game does.
class HeldLock {
public:
    explicit HeldLock(const fs::path& folder) {
        fs::create_directories(folder);
        fd_ = ::open((folder / engine::desktop::kDataFolderLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }

private:
    int fd_ = -1;
};
}  // namespace

TEST(DataFolderOwner, ASecondGameOnTheSameFolderSaysItIsRunningAndChangesNothing) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const std::string prefs = R"({"int":{"BEST_SCORE":22},"float":{},"string":{}})";
    WriteText((data / "prefs.json").string(), prefs);
    {
        HeldLock first(data);
        Captured second = RunBoth("--headless --seconds 2 --data-dir " + Quoted(data.string()));
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.out.find("the game is already running on the data folder '" + data.string() + "'"),
                  std::string::npos)
            << second.out;
        EXPECT_EQ(ReadText((data / "prefs.json").string()), prefs);
        EXPECT_FALSE(fs::exists(data / "DeviceLibrary.json"));

        // A scan waits a moment for the game to end, then refuses the same way.
        Captured scan = RunBoth("library scan --data-dir " + Quoted(data.string()) + " --music-dir " +
                                Quoted((dir.path() / "music").string()));
        EXPECT_EQ(scan.status, 1);
        EXPECT_NE(scan.out.find("already running"), std::string::npos) << scan.out;
        EXPECT_FALSE(fs::exists(data / "DeviceLibrary.json"));

        // Analysing writes nothing and takes no lock.
        const std::string song = engine::Resources::Locate(Binary()) + "/audio/coin.mp3";
        Captured analyze = RunBoth("analyze " + Quoted(song));
        EXPECT_EQ(analyze.status, 0) << analyze.out;
    }
    // Once the first has ended the folder is free again.
    Captured later = RunBoth("--headless --frames 3 --data-dir " + Quoted(data.string()));
    EXPECT_EQ(later.status, 0) << later.out;
    EXPECT_NE(ReadText((data / "prefs.json").string()).find("\"BEST_SCORE\":22"), std::string::npos);
}

// The player's own file, unreadable to the game (mode 000): the run goes on with defaults and
// the file with its best score is left as it was.
// Whatever lies under the lock file's name never blocks a start: a link (to a file elsewhere,
// dangling, to itself), a folder, a named pipe, a file left without permissions. The game makes
// it a lock file again, leaves what a link led to alone, keeps a folder's contents aside, and
// the repaired lock is exclusive as before.
TEST(DataFolderOwner, AnOddLockFileIsReplacedAndTheLockStaysExclusive) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path lock = data / engine::desktop::kDataFolderLockName;
    const fs::path elsewhere = dir.path() / "elsewhere.txt";
    // The superuser opens any file: that case runs the game as another user.
    const bool root = ::geteuid() == 0;
    const std::string asNobody = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string as;
    } cases[] = {
        {"link to a file elsewhere", [&] { fs::create_symlink(elsewhere, lock); }, ""},
        {"dangling link", [&] { fs::create_symlink(dir.path() / "gone", lock); }, ""},
        {"link to itself", [&] { fs::create_symlink(lock, lock); }, ""},
        {"folder",
         [&] {
             fs::create_directory(lock);
             WriteText((lock / "kept.txt").string(), "kept");
         },
         ""},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, ""},
        {"file without permissions",
         [&] {
             WriteText(lock.string(), "");
             if (root) {
                 ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
             }
             fs::permissions(lock, fs::perms::none);
         },
         asNobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        fs::permissions(dir.path(), fs::perms::all);
        fs::permissions(data, fs::perms::all);
        WriteText(elsewhere.string(), "not a lock");
        c.make();
        Captured run =
            CaptureCommand(c.as + Binary() + " --headless --frames 3 --data-dir " + Quoted(data.string()) + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock))) << run.out;
        EXPECT_EQ(ReadText(elsewhere.string()), "not a lock");
        EXPECT_TRUE(fs::exists(data / "prefs.json")) << run.out;
        if (std::string(c.name) == "folder") {
            int aside = 0;
            for (const auto& e : fs::directory_iterator(data))
                if (e.path().filename().string().rfind(lock.filename().string() + ".moved-aside-", 0) == 0)
                    aside += ReadText((e.path() / "kept.txt").string()) == "kept";
            EXPECT_EQ(aside, 1);
        }
        HeldLock first(data);
        Captured second = RunBoth("--headless --frames 3 --data-dir " + Quoted(data.string()));
        EXPECT_EQ(second.status, 1) << second.out;
        EXPECT_NE(second.out.find("already running"), std::string::npos) << second.out;
    }
}

TEST(UnreadablePreferences, AreNeverSavedOverAtExit) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(data, fs::perms::all);
    const std::string prefs = R"({"int":{"BEST_SCORE":22},"float":{},"string":{}})";
    const std::string file = (data / "prefs.json").string();
    WriteText(file, prefs);
    fs::permissions(file, fs::perms::none);
    // The superuser reads any file: the game then runs as another user.
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    Captured run =
        CaptureCommand(as + Binary() + " --headless --seconds 2 --data-dir " + Quoted(data.string()) + " 2>&1");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(ReadText(file), prefs);
    EXPECT_NE(run.out.find("will not be saved over it"), std::string::npos) << run.out;
}

TEST(AnalyzeInput, APathThatIsNoRegularFileIsNamedForWhatItIs) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.mp3").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.mp3");
    struct Case {
        std::string path;
        const char* said;
    } cases[] = {
        {dir / "pipe.mp3", "is a named pipe, not a regular file"},
        {dir / "folder.mp3", "is a folder, not a regular file"},
        {"/dev/null", "is a character device, not a regular file"},
        {dir / "missing.mp3", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Captured run = RunBoth("analyze " + Quoted(c.path));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
}

TEST(EmptyMusicFolder, TheBuiltInSongIsListedAndTheLibraryWritten) {
    TempDir dir;
    const fs::path music = dir.path() / "music";
    fs::create_directories(music / "nothing here");
    WriteText((music / "broken.mp3").string(), "not a song");
    Captured scan = CaptureKestrune("library scan --permission granted --data-dir " +
                                    Quoted((dir.path() / "data").string()) + " --music-dir " + Quoted(music.string()));
    ASSERT_EQ(scan.status, 0) << scan.out;
    auto lines = scan.Lines();
    ASSERT_EQ(lines.size(), 2u) << scan.out;
    EXPECT_EQ(lines[0]["SongName"], "Kelpwater - Duskline.mp3");
    EXPECT_EQ(lines[1]["records"], 1);
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "DeviceLibrary.json"));
}
