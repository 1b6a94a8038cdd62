#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/Files.h"

namespace fs = std::filesystem;

namespace {
// The id of a process that has ended (forked, exited, reaped).
pid_t EndedProcess() {
    // The child leaves through _exit, so it runs none of the exit handlers copied from the test
    // program; waiting then reaps it, since a zombie would still count as existing.
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

std::set<std::string> Names(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    return names;
}
}  // namespace

// A save killed midway leaves its temporary beside the file; the next save removes those of
// ended processes and nothing else.
TEST(Files, ASaveRemovesTemporariesThatEndedProcessesLeft) {
    TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    // The parent, such as a shell or test runner, is a process other than this one that still
    // runs.
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // With an ended id of 4321, tmp-4321 and tmp-4321-3 go, while tmp-4321x, tmp-4321- and
    // tmp-4321-1a stay.
    const std::set<std::string> abandoned = {"prefs.json.tmp-" + ended, "prefs.json.tmp-" + ended + "-3"};
    const std::set<std::string> kept = {
        "prefs.json.tmp-" + alive + "-0",  // another instance saving right now
        "prefs.json.tmp-" + self + "-99",  // this process's own
        "prefs.json.tmp-",
        "prefs.json.tmp-" + ended + "x",
        "prefs.json.tmp-" + ended + "-",
        "prefs.json.tmp-" + ended + "-1a",
        "other.json.tmp-" + ended,  // another file's
        "prefs.json.bak",
    };
    for (const auto& n : abandoned) WriteText(dir / n, "half");
    for (const auto& n : kept) WriteText(dir / n, "keep");

    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "prefs.json", "{}", &error)) << error;

    std::set<std::string> expected = kept;
    expected.insert("prefs.json");
    EXPECT_EQ(Names(dir), expected);
    EXPECT_EQ(ReadText(dir / "prefs.json"), "{}");
}

TEST(Files, SavesLeaveNoTemporaryAndReplaceTheContent) {
    TempDir dir;
    for (auto write : {&engine::WriteFileAtomically, &engine::WriteFileReplacing}) {
        std::string error;
        ASSERT_TRUE(write(dir / "a.bin", "old", &error)) << error;
        ASSERT_TRUE(write(dir / "a.bin", "new", &error)) << error;
        EXPECT_EQ(ReadText(dir / "a.bin"), "new");
        EXPECT_EQ(Names(dir), std::set<std::string>{"a.bin"});
    }
}

TEST(Files, ASaveIntoAMissingFolderFailsWithAReasonAndLeavesNothing) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(dir / "absent/prefs.json", "{}", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_TRUE(Names(dir).empty());
}

// A save names what it replaces: a named pipe, a folder or a device under the name is left as it
// is and the save fails with what was found, instead of renaming a file over it.
TEST(Files, ASaveOverWhatIsNoRegularFileFailsAndLeavesItAlone) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.png");
    for (const auto& [name, kind] : {std::pair{"pipe.png", "a named pipe"}, std::pair{"folder.png", "a folder"}}) {
        std::string error;
        EXPECT_FALSE(engine::WriteFileReplacing(dir / name, "png", &error));
        EXPECT_NE(error.find(std::string("is ") + kind + ", not a regular file"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    EXPECT_EQ(Names(dir), (std::set<std::string>{"pipe.png", "folder.png"}));
    // A link is replaced by the file, as before.
    fs::create_symlink(dir / "pipe.png", dir / "link.png");
    EXPECT_TRUE(engine::WriteFileAtomically(dir / "link.png", "png"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link.png")));
}

// The platform's hook hears of every file the writers have written, and of no failed write.
TEST(Files, TheWrittenHookHearsOfEachFileWrittenAndOfNoFailure) {
    TempDir dir;
    std::vector<std::string> heard;
    engine::SetFileWrittenHook([&heard](const std::string& path) { heard.push_back(path); });
    const std::string a = dir / "a.json";
    const std::string b = dir / "b.png";
    EXPECT_TRUE(engine::WriteFileAtomically(a, "{}"));
    EXPECT_TRUE(engine::WriteFileReplacing(b, "png"));
    EXPECT_FALSE(engine::WriteFileAtomically((fs::path(dir / "missing") / "c.json").string(), "{}"));
    EXPECT_FALSE(engine::WriteFileReplacing((fs::path(dir / "missing") / "d.png").string(), "png"));
    engine::SetFileWrittenHook({});
    EXPECT_TRUE(engine::WriteFileAtomically(a, "[]"));
    EXPECT_EQ(heard, (std::vector<std::string>{a, b}));
}

namespace {
// A text of many pieces: small ones that gather in the writer's buffer, and one larger than it.
std::vector<std::string> Pieces() {
    std::vector<std::string> pieces;
    for (int i = 0; i < 4000; ++i) pieces.push_back("piece " + std::to_string(i) + std::string(i % 97, 'x') + ";");
    pieces.insert(pieces.begin() + 1000, std::string(200 << 10, 'L'));
    return pieces;
}
}  // namespace

// A file written in pieces has the bytes of the same text written whole, through a temporary.
TEST(Files, AFileWrittenInPiecesHoldsTheWholeTextAndNoTemporary) {
    TempDir dir;
    std::string whole;
    for (const std::string& p : Pieces()) whole += p;
    for (bool flush : {true, false}) {
        WriteText(dir / "lib.json", "old");
        engine::AtomicFileWriter writer(dir / "lib.json", flush);
        for (const std::string& p : Pieces()) ASSERT_TRUE(writer.Write(p));
        EXPECT_EQ(ReadText(dir / "lib.json"), "old");
        std::string error;
        ASSERT_TRUE(writer.Commit(&error)) << error;
        EXPECT_EQ(ReadText(dir / "lib.json"), whole);
        EXPECT_EQ(Names(dir), std::set<std::string>{"lib.json"});
    }
}

// A streamed save that fails midway (the file size limit reached) or is dropped before its end
// leaves the old file as it was and no temporary; the failure is reported with its reason.
TEST(Files, AStreamedSaveThatFailsOrIsDroppedLeavesTheOldFile) {
    TempDir dir;
    WriteText(dir / "lib.json", "old");
    {
        engine::AtomicFileWriter dropped(dir / "lib.json");
        for (const std::string& p : Pieces()) dropped.Write(p);
    }
    EXPECT_EQ(ReadText(dir / "lib.json"), "old");
    EXPECT_EQ(Names(dir), std::set<std::string>{"lib.json"});

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // In a child: the size limit and its ignored signal stay out of the test process.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100 << 10, 100 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        engine::AtomicFileWriter writer(dir / "lib.json");
        bool refused = false;
        for (const std::string& p : Pieces()) refused = !writer.Write(p) || refused;
        std::string error;
        const bool committed = writer.Commit(&error);
        (void)!::write(report[1], error.data(), error.size());
        ::_exit(refused && !committed ? 0 : 1);
    }
    ::close(report[1]);
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) error.append(buffer, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not refused";
    EXPECT_NE(error.find("cannot write '" + (dir / "lib.json") + ".tmp"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(ReadText(dir / "lib.json"), "old");
    EXPECT_EQ(Names(dir), std::set<std::string>{"lib.json"});

    // One that cannot start says so when it ends.
    engine::AtomicFileWriter nowhere(dir / "absent/lib.json");
    EXPECT_FALSE(nowhere.Write("{}"));
    EXPECT_FALSE(nowhere.Commit(&error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}
