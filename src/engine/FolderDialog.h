#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Tasks.h"

namespace engine {

/// What the platform's folder dialog answered.
struct FolderDialogResult {
    /// Whether a dialog was shown at all (false: the platform has none; the game offers its own).
    bool shown = false;
    /// The folder chosen; nothing when the player cancelled.
    std::optional<std::string> folder;
};

/// The platform's standard dialog for choosing a folder. The dialog blocks the thread that calls
/// it, so the game asks through Choose, which waits on a worker.
class FolderDialog {
public:
    /// Shows a dialog that starts at `start` and returns once the player has answered.
    using Dialog = std::function<FolderDialogResult(const std::string& start)>;
    /// Installs the platform's dialog (empty: none; the game then shows its own folder browser).
    static void Set(Dialog dialog);
    static bool available();
    /// Shows the dialog on a worker; the task completes on the main thread. Without a dialog it
    /// completes at once with `shown` false.
    static Task<FolderDialogResult> Choose(const std::string& start);
};

}  // namespace engine
