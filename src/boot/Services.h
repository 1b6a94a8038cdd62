#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/AdsSdk.h"
#include "engine/Application.h"
#include "engine/FolderDialog.h"
#include "engine/MusicFolder.h"
#include "engine/Permissions.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/audio/Decoder.h"
#include "engine/ui/FontLookup.h"

namespace boot {

/// The folder that holds the game's own files (preferences, library, thumbnails), as the
/// platform places and guards it.
struct DataFolderService {
    /// The folder to use: the command line's override when given, else the platform's own;
    /// "" when the platform knows none.
    std::function<std::string(const std::string& override)> resolve;
    /// Creates the folder and checks that it can be written; false with a reason.
    std::function<bool(const std::string& folder, std::string& error)> prepare;
    /// Takes the folder for this process, waiting up to the given seconds for another program
    /// that holds it; false with a reason.
    std::function<bool(const std::string& folder, double waitSeconds, std::string& error)> lock;
};

/// One way of running frames: a window with its input and sound, or the fixed headless clock.
struct Surface {
    /// The platform kind the game sees (Application::platform()).
    engine::RuntimePlatform kind = engine::RuntimePlatform::Headless;
    /// The trace's name for the run ("desktop", "headless").
    std::string traceName;
    /// Opens web addresses; empty: they are only traced.
    std::function<void(const std::string& url)> urlOpener;
    /// The platform's folder dialog (the music folder's choice); empty: the game's own browser.
    engine::FolderDialog::Dialog folderDialog;
    /// The storage permission for reading the music folder, with the command line's answer.
    std::function<std::shared_ptr<engine::PermissionService>(const std::string& musicFolder,
                                                             std::optional<bool> answer)>
        permissions;
    /// Opens the frames' platform before the first scene is built (the window, its sound);
    /// nullptr with a reason when it cannot.
    std::function<std::unique_ptr<engine::Platform>(const app::Options& options, std::string& error)> open;
    /// Drives the frames where the platform calls them itself (a browser page's animation
    /// frames): calls `frame` once per frame until it answers false, then `finish`, and may
    /// return at once (the game goes on after boot::Main has returned). Empty: boot::Main
    /// runs the frames in a loop and returns when the game ends.
    std::function<void(std::function<bool()> frame, std::function<void()> finish)> drive;
};

/// Everything the start-up sequence needs from a platform. The platform's entry fills it and
/// hands it to boot::Main; nothing else in the game names a platform backend.
struct Services {
    DataFolderService dataFolder;
    /// The player's music folder where the platform has one (the library scans it with the
    /// permission); empty: the shared storage root.
    engine::MusicFolder::Locator musicFolder;
    /// The packaged assets.
    std::shared_ptr<const engine::AssetReader> assets;
    /// Decodes songs and effects.
    std::shared_ptr<const engine::Decoder> decoder;
    /// Makes the ads SDK for a run.
    std::function<std::shared_ptr<engine::AdsSdk>()> ads;
    /// The system's fonts for the UI's texts.
    std::shared_ptr<const engine::FontLookup> fonts;
    /// False where the platform has no threads (a browser page without cross-origin
    /// isolation): worker tasks and the streaming decoder then run on the main thread, within
    /// each frame (engine::TaskPool::SetCooperative, engine::StreamCursor::SetCooperative).
    bool workerThreads = true;
    /// How a run shows itself: the window, and the headless clock (`--headless`, `library scan`).
    Surface window;
    Surface headless;
};

}  // namespace boot
