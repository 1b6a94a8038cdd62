#pragma once
#include <functional>
#include <string>

/// What a run of killed saves saw.
struct KillRounds {
    /// Kills that landed inside a write (a temporary file was left beside the target).
    int killedMidWrite = 0;
    /// Whether every round started and ended as planned (the failure is reported through gtest).
    bool ran = false;
};

/// Starts `helper KIND TARGET` (a program that saves in a loop and prints "ready" after its first
/// save) `rounds` times, kills it with SIGKILL at a random moment within 10 ms after it is ready,
/// and calls `check` with the text of `file` after every kill. Temporary files the kills leave in
/// `folder` are counted and removed.
KillRounds KillSavesRepeatedly(const std::string& helper, const std::string& kind, const std::string& target,
                               const std::string& folder, const std::string& file, int rounds,
                               const std::function<void(const std::string&)>& check);
