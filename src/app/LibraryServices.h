#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/Permissions.h"

namespace app {

/// Makes the platform's storage permission for reading the music folder.
using PermissionFactory = std::function<std::shared_ptr<engine::PermissionService>(const std::string& musicFolder)>;

/// Points the library at the command line's music folder and installs the permission service
/// that the platform makes for it (in a window, the desktop's remembered question; headless,
/// the given answer or a refusal).
void SetUpLibraryServices(const Options& options, const PermissionFactory& permissions);
/// Creates the objects of the first scene that carry the library's managers, each on its own
/// object: "SceneManager", "BlackboardManager" and "PermissionManager".
void CreateLibraryManagers();
/// Lets the run's sound manager play the song selected in the shared library state.
void InstallSelectedSongProvider();

}  // namespace app
