/*
 * Runs a saving child process round after round, kills it at a random moment and lets the caller
 * check the file left behind. Each round waits on a pipe for the first save, sleeps, kills and
 * reaps the child, checks the text, then clears leftovers from the folder so that they are not
 * counted again in the next round.
 */
#include "KillLoop.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
// Starts the save loop and returns once its first save is done; -1 on failure.
pid_t StartSaveLoop(const std::string& helper, const std::string& kind, const std::string& target) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(helper.c_str(), helper.c_str(), kind.c_str(), target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char ready[6] = {};
    // Blocks until the child writes or exits. The parent has closed its own write end, so a failed
    // exec ends in a read of 0 bytes instead of a hang.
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

KillRounds KillSavesRepeatedly(const std::string& helper, const std::string& kind, const std::string& target,
                               const std::string& folder, const std::string& file, int rounds,
                               const std::function<void(const std::string&)>& check) {
    KillRounds result;
    // The fixed seed repeats the same delays on every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(12345);
    // Up to 10 ms: several saves' worth, so kills fall anywhere in the loop.
    std::uniform_int_distribution<int> delay(0, 10000);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = StartSaveLoop(helper, kind, target);
        if (pid <= 0) {
            ADD_FAILURE() << "the save loop did not start";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // A child that exited before the kill keeps its exit status until it is reaped, so
        // WIFSIGNALED is false for it and the round is reported.
        if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) {
            ADD_FAILURE() << "the save loop stopped by itself";
            return result;
        }
        check(ReadText(file));
        // A half-written temporary file beside the target shows the kill landed inside a save.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path() != fs::path(file)) {
                // Paths are compared as spelled, so `file` must be written as `folder` joined with
                // the name, or the target itself would be counted and removed.
                ++result.killedMidWrite;
                fs::remove(entry.path());
            }
    }
    // Reached only after all rounds; both early returns leave it false.
    result.ran = true;
    return result;
}
