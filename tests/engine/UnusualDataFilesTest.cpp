// Data files that are not what they seem: pipes, folders, devices, huge or unreadable files in
// the place of the preferences, the settings or any file read whole. None may hang a read, grow
// memory without bound, or lose the scores a file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// What stands where a data file should be.
enum class Kind { Pipe, Folder, ZeroDevice, Huge };

struct Unusual {
    Kind kind;
    const char* name;
    const char* found;  // what the log line names
};

constexpr Unusual kUnusual[] = {
    {Kind::Pipe, "named pipe", "a named pipe"},
    {Kind::Folder, "folder", "a folder"},
    {Kind::ZeroDevice, "link to /dev/zero", "a character device"},
    {Kind::Huge, "sparse 1 GB file", "larger than"},
};

void Make(Kind kind, const std::string& path) {
    switch (kind) {
        case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case Kind::Folder: fs::create_directory(path); break;
        case Kind::ZeroDevice: fs::create_symlink("/dev/zero", path); break;
        case Kind::Huge:
            WriteText(path, "{");
            fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse: costs no disk
            break;
    }
}
}  // namespace

TEST(ReadRegularFile, ReadsRegularFilesAndNamesWhatElseItFindsWithoutWaiting) {
    TempDir dir;
    WriteText(dir / "plain", "hello");
    fs::create_symlink(dir / "plain", dir / "link");
    std::string out;
    ASSERT_TRUE(ReadRegularFile(dir / "plain", 5, out).ok());
    EXPECT_EQ(out, "hello");
    ASSERT_TRUE(ReadRegularFile(dir / "link", 5, out).ok()) << "a link to a regular file is read";
    EXPECT_EQ(out, "hello");
    EXPECT_EQ(ReadRegularFile(dir / "plain", 4, out).status, ReadStatus::TooLarge);
    EXPECT_EQ(ReadRegularFile(dir / "missing", 4, out).status, ReadStatus::Missing);
    fs::create_symlink(dir / "loop", dir / "loop");
    EXPECT_EQ(ReadRegularFile(dir / "loop", 4, out).status, ReadStatus::Unreadable);
    for (const Unusual& u : kUnusual) {
        SCOPED_TRACE(u.name);
        const std::string path = dir / ("unusual-" + std::to_string(static_cast<int>(u.kind)));
        Make(u.kind, path);
        out = "untouched";
        ReadResult r = ReadRegularFile(path, 1 << 20, out);
        EXPECT_EQ(r.status, u.kind == Kind::Huge ? ReadStatus::TooLarge : ReadStatus::NotRegular);
        EXPECT_NE(r.reason.find(u.found), std::string::npos) << r.reason;
        EXPECT_EQ(out, "untouched");
        std::string why;
        int fd = OpenRegularFile(path, why);
        if (u.kind == Kind::Huge) {
            EXPECT_GE(fd, 0);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_NE(why.find(u.found), std::string::npos) << why;
        }
    }
}

class UnusualPrefs : public TestWorld {
protected:
    TempDir dir;
    std::string file() const { return dir / "prefs.json"; }
};

// Each is a damaged file by the preferences' rule: kept aside, started afresh, said why.
TEST_F(UnusualPrefs, APipeFolderDeviceOrHugeFileIsMovedAsideWithWhatWasFound) {
    for (const Unusual& u : kUnusual) {
        SCOPED_TRACE(u.name);
        TempDir here;
        const std::string path = here / "prefs.json";
        Make(u.kind, path);
        logs.clear();
        Prefs::Load(path);
        EXPECT_TRUE(Logged(LogLevel::Error, u.found));
        EXPECT_TRUE(Logged(LogLevel::Error, "kept as"));
        EXPECT_FALSE(Prefs::HasKey("BEST_SCORE"));
        Prefs::SetInt("BEST_SCORE", 3);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(ReadText(path), R"({"int":{"BEST_SCORE":3},"float":{},"string":{}})");
        size_t aside = 0;
        for (const auto& e : fs::directory_iterator(here.path()))
            aside += e.path().filename().string().starts_with("prefs.json.corrupt-");
        EXPECT_EQ(aside, 1u);
    }
}

// A file the player cannot read still holds their scores: it is never saved over.
TEST_F(UnusualPrefs, AFileThatCannotBeReadIsNeverSavedOverAndTheRunGoesOnInMemory) {
    const std::string kept = R"({"int":{"BEST_SCORE":22},"float":{},"string":{}})";
    // As another user, so that mode 000 bites even when the tests run as root.
    WriteText(file(), kept);
    ::chmod(file().c_str(), 0);
    ::chmod(dir.path().c_str(), 0777);
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        Prefs::Load(file());
        Prefs::SetInt("BEST_SCORE", 0);
        bool saved = Prefs::Save();
        ::_exit(saved && Prefs::GetInt("BEST_SCORE") == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::chmod(file().c_str(), 0644);
    EXPECT_EQ(ReadText(file()), kept);

    // The same in this process, with a file that no one can open: a link that loops.
    fs::remove(file());
    fs::create_symlink(file(), file());
    Prefs::Load(file());
    EXPECT_TRUE(Logged(LogLevel::Error, "will not be saved over it"));
    Prefs::SetInt("BEST_SCORE", 5);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("BEST_SCORE"), 5);
    EXPECT_TRUE(fs::is_symlink(file()));
    size_t errors = 0;
    for (const auto& [level, text] : logs) errors += level == LogLevel::Error;
    EXPECT_EQ(errors, 1u) << "said once, not at every save";
}

TEST_F(UnusualPrefs, ManyKeysSaveInTheDocumentedShapeAndLoadBack) {
    Prefs::Load(file());
    for (int i = 0; i < 20000; ++i) Prefs::SetInt("K" + std::to_string(i), i);
    Prefs::SetString("S", "t");
    ASSERT_TRUE(Prefs::Save());
    const std::string text = ReadText(file());
    EXPECT_TRUE(text.starts_with(R"({"int":{"K0":0,"K1":1,"K10":10,)")) << text.substr(0, 40);
    EXPECT_TRUE(text.ends_with(R"(},"float":{},"string":{"S":"t"}})"));
    Prefs::Reset();
    Prefs::Load(file());
    EXPECT_EQ(Prefs::GetInt("K19999"), 19999);
    EXPECT_EQ(Prefs::GetString("S"), "t");
}

class UnusualSettings : public TestWorld {
protected:
    void TearDown() override {
        Settings::Reset();
        TestWorld::TearDown();
    }
};

TEST_F(UnusualSettings, APipeFolderDeviceOrHugeFileIsIgnoredWithWhatWasFound) {
    TempDir dir;
    WriteText(dir / "built-in.json", R"({"rate.url":"https://example.org/rate"})");
    for (const Unusual& u : kUnusual) {
        SCOPED_TRACE(u.name);
        const std::string path = dir / ("settings-" + std::to_string(static_cast<int>(u.kind)) + ".json");
        Make(u.kind, path);
        Settings::Reset();
        logs.clear();
        Settings::Load(dir / "built-in.json", path);
        EXPECT_TRUE(Logged(LogLevel::Error, u.found));
        EXPECT_EQ(Settings::Text("rate.url"), "https://example.org/rate");
    }
}
