#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SaveLoopContent.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Prefs.h"

namespace fs = std::filesystem;

namespace {
// Starts the save loop on a file and returns once its first save is done; -1 on failure.
pid_t StartSaveLoop(const std::string& kind, const std::string& file) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(KESTRUNE_SAVE_LOOP, KESTRUNE_SAVE_LOOP, kind.c_str(), file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char ready[6] = {};
    ssize_t got = ::read(out[0], ready, 5);
    ::close(out[0]);
    if (got != 5) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}
}  // namespace

// The preferences are saved in a loop by a separate program that is killed with SIGKILL at
// random moments, over and over: after every kill the file must load and hold exactly one of
// the two contents, never a mix, a cut or nothing.
TEST(CrashSafety, KilledPreferenceSavesLeaveTheOldOrTheNewFile) {
    const std::string a = saveloop::PrefsText('A');
    const std::string b = saveloop::PrefsText('B');
    engine::Prefs::Reset();
    TempDir dir;
    const std::string file = dir / "prefs.json";
    std::mt19937 random(12345);
    // Up to 10 ms: several saves' worth, so kills fall anywhere in the loop.
    std::uniform_int_distribution<int> delay(0, 10000);
    int killedMidWrite = 0;
    constexpr int kRounds = 120;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = StartSaveLoop("prefs", file);
        ASSERT_GT(pid, 0) << "the save loop did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself";

        const std::string text = ReadText(file);
        std::string error;
        EXPECT_TRUE(engine::Prefs::LoadText(text, error)) << error;
        ASSERT_TRUE(text == a || text == b) << "damaged file of " << text.size() << " bytes";
        // A half-written temporary file beside it shows the kill landed inside a save.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path() != fs::path(file)) {
                ++killedMidWrite;
                fs::remove(entry.path());
            }
    }
    engine::Prefs::Reset();
    // Most kills land inside a save, since the loop does little else; some must, or the test
    // would prove nothing.
    EXPECT_GT(killedMidWrite, 0);
    std::printf("%d kills, %d inside a write, 0 damaged files\n", kRounds, killedMidWrite);
}
