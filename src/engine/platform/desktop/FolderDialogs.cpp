/*
 * Asks the player for a folder by running an installed dialog program and reading the path it
 * prints. ChooseFolderWithDesktopDialog walks the candidates in order, skips those not on PATH,
 * and runs the next one with its standard output on a pipe. The calling thread blocks until that
 * program exits. Its exit status and output then decide between a folder and a cancel.
 */
#include "engine/platform/desktop/FolderDialogs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"

extern char** environ;

namespace engine::desktop {

std::vector<DialogProgram> FolderDialogPrograms(const std::string& start) {
    const std::string from = start.empty() ? std::string(".") : start;
    // For "/home/me" zenity gets "--filename=/home/me/"; the trailing slash makes it open inside
    // that folder.
    return {
        {"zenity", {"--file-selection", "--directory", "--title=Choose your music folder", "--filename=" + from + "/"}},
        {"kdialog", {"--getexistingdirectory", from, "--title", "Choose your music folder"}},
    };
}

std::optional<std::string> FolderFromDialogOutput(int exitStatus, const std::string& output) {
    if (exitStatus != 0) return std::nullopt;
    // Without a newline, find gives npos and the whole output is the line.
    std::string line = output.substr(0, output.find('\n'));
    if (line.empty() || line.front() != '/') return std::nullopt;
    return line;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string::npos) return false;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        // The last folder has no colon after it. With "/usr/bin:/bin", end is 8, then 13 (the
        // size), and start becomes 14, which ends the loop.
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

namespace {
// Runs the program and collects its standard output (bounded); the exit status, or -1 when it
// could not be run.
int Run(const DialogProgram& dialog, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    // Copies, because argv needs writable char pointers and dialog is const; they must outlive the
    // spawn call.
    std::string program = dialog.program;
    std::vector<std::string> args = dialog.args;
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or read would never see the end of the
    // output.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return -1;
    }
    // Output over the limit is still drained and dropped, so the program cannot block on a full
    // pipe.
    char buffer[4096];
    ssize_t n = 0;
    // A folder path is short: anything past 64 KiB is not read.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        if (output.size() < (64u << 10)) output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A program killed by a signal counts as not run, so the caller tries the next one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

FolderDialogResult ChooseFolderWithDesktopDialog(const std::string& start) {
    for (const DialogProgram& dialog : FolderDialogPrograms(start)) {
        if (!OnPath(dialog.program)) continue;
        std::string output;
        const int status = Run(dialog, output);
        if (status < 0) {
            Log::Warning("Folder dialog: '" + dialog.program + "' could not be run");
            continue;
        }
        Log::Info("Folder dialog: '" + dialog.program + "' answered");
        // A cancel also ends the search, so the player is not asked again by the second program.
        return FolderDialogResult{true, FolderFromDialogOutput(status, output)};
    }
    return FolderDialogResult{};
}

}  // namespace engine::desktop
