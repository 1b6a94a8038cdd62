/*
 * Replaces the folder that the library reads with one the player picks. Choose starts from the
 * scanner's current root and asks the platform dialog or, when that is unavailable or was not
 * shown, the game's browser; both ways end in Use. Use checks the folder, then sets the scanner's
 * root, the preference and the permission before it requests the rescan that depends on them.
 * Remembered reads the same preference back.
 */
#include "app/MusicFolderChoice.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/FolderDialog.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"
#include "libraryui/LibraryScreenParts.h"
#include "ui/FolderBrowser.h"

using namespace library;

namespace app::MusicFolderChoice {
namespace {
bool IsFolder(const std::string& path) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    return !path.empty() && std::filesystem::is_directory(path, ec);
}
}  // namespace

std::string Remembered() {
    std::string folder = engine::Prefs::GetString(MusicFolderKey);
    return IsFolder(folder) ? folder : std::string();
}

bool Use(const std::string& folder) {
    if (!IsFolder(folder)) {
        engine::Log::Warning("Music folder: '" + folder + "' is not a folder; the music folder stays as it was");
        return false;
    }
    SongsScanner::SetRootPath(folder);
    // Read back from the scanner, so the preference and the trace hold the path as the scanner
    // reports it; SetRootPath must come first.
    engine::Prefs::SetString(MusicFolderKey, SongsScanner::RootPath());
    engine::Prefs::Save();
    engine::Trace::Record("library", "music-folder", nlohmann::json::array({SongsScanner::RootPath()}));
    // Picking a folder is leave to read it.
    auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>();
    if (permissions && !permissions->StorageReadPermissionGranted()) permissions->AllowReadPermission();
    libraryui::LibraryRescanUI::RequestRescan();
    return true;
}

void Choose() {
    const std::string start = SongsScanner::RootPath();
    if (!engine::FolderDialog::available()) {
        ui::FolderBrowser::Open(start, [](const std::string& folder) { Use(folder); });
        return;
    }
    engine::FolderDialog::Choose(start).Then([start](const engine::Task<engine::FolderDialogResult>& done) {
        engine::FolderDialogResult result;
        try {
            // If this throws, result keeps its initial state, and the test of shown below decides
            // what follows.
            result = done.Result();
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Music folder: the folder dialog failed: ") + e.what());
        }
        // No dialog could be shown after all: the game's own browser.
        if (!result.shown) {
            ui::FolderBrowser::Open(start, [](const std::string& folder) { Use(folder); });
            return;
        }
        // A dialog closed without a pick changes nothing.
        if (result.folder) Use(*result.folder);
    });
}

}  // namespace app::MusicFolderChoice
