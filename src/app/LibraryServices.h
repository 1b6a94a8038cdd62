#pragma once
#include "app/Options.h"

namespace app {

/// Points the library at the command line's music folder and installs the permission service:
/// in a window, the desktop's remembered question; headless, the given answer or a refusal.
void SetUpLibraryServices(const Options& options);
/// Creates the objects of the first scene that carry the library's managers, each on its own
/// object: "SceneManager", "BlackboardManager" and "PermissionManager".
void CreateLibraryManagers();
/// Lets the run's sound manager play the song selected in the shared library state.
void InstallSelectedSongProvider();

}  // namespace app
