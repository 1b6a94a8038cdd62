#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/FolderDialog.h"

namespace engine::desktop {

/// The desktop's folder dialogs: zenity (GNOME and most desktops), else kdialog (KDE), each run
/// as a program with an argument vector (never through a shell), looked up on PATH. A program
/// that is not installed is skipped; none installed: not shown (the game offers its own browser).
FolderDialogResult ChooseFolderWithDesktopDialog(const std::string& start);

/// One dialog program: its name and its arguments for a folder choice starting at `start`.
struct DialogProgram {
    std::string program;
    std::vector<std::string> args;
};
/// The programs tried, in order.
std::vector<DialogProgram> FolderDialogPrograms(const std::string& start);
/// The folder a dialog printed (its first line), when it exited with 0 and named an absolute
/// path; exit status 1 (and anything else) is a cancel.
std::optional<std::string> FolderFromDialogOutput(int exitStatus, const std::string& output);
/// Whether `program` is an executable file in one of PATH's folders.
bool OnPath(const std::string& program);

}  // namespace engine::desktop
