#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

namespace {
// Resident memory of a process in kB, from /proc/<pid>/statm; -1 once it is gone.
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = -1;
    if (!(in >> size >> resident)) return -1;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long MaxOf(const std::vector<long>& v, std::size_t from, std::size_t to) {
    return *std::max_element(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(to));
}
}  // namespace

// Thirty simulated minutes of play: the bot lets go 20 s into every run, each lost run restarts
// as the restart button would, and the program's resident memory, sampled all along, must not
// grow past 2 % of what it held once warmed up.
TEST(SoakE2E, ThirtyMinutesOfRestartedRunsHoldTheirMemory) {
    // Under the sanitizers the same half a minute takes many minutes: that pass skips it.
    if (std::getenv("KESTRUNE_SANITIZED")) GTEST_SKIP() << "soak runs in the plain build only";
    // Under an emulator (the arm64 build's qemu-user run) the resident size is mostly the
    // emulator's own translation cache, which grows as code is translated: not the game's memory.
    if (std::getenv("KESTRUNE_EMULATED")) GTEST_SKIP() << "under emulation it measures the emulator, not the game";
    const char* bin = std::getenv("KESTRUNE_BIN");
    ASSERT_NE(bin, nullptr);
    TempDir dir;
    const std::string log = dir / "run.log";
    const std::string data = dir / "data";
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        ::execl(bin, bin, "--headless", "--scene", "Tunnel", "--autoplay-lose-after", "20", "--restart-on-loss",
                "--seed", "3", "--seconds", "1800", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    std::vector<long> samples;
    for (long kb; (kb = ResidentKb(pid)) > 0;) {
        samples.push_back(kb);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(log);
            pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(log);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::istringstream lines(ReadText(log));
    int restarts = 0;
    for (std::string line; std::getline(lines, line);)
        restarts += line.find("The run is lost; restarting it") != std::string::npos;
    // A run lasts its 20 s of steering, the intro and the fall: some 27 s.
    EXPECT_GT(restarts, 50);

    ASSERT_GE(samples.size(), 40u) << "too few memory samples";
    const std::size_t n = samples.size();
    // Warm-up: the first quarter (the first runs load the song and fill the pools).
    const long warm = MaxOf(samples, n / 4, n * 7 / 20);
    const long late = MaxOf(samples, n * 9 / 10, n);
    const double growth = static_cast<double>(late - warm) / static_cast<double>(warm);
    std::printf(
        "soak: %d restarts, %zu samples over %.1f s of wall time, resident %ld kB warmed up, %ld kB at the end "
        "(%+.2f %%)\n",
        restarts, n, wall, warm, late, growth * 100.0);
    EXPECT_LT(growth, 0.02);
}
