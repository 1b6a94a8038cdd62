/*
 * Builds the windowless surface that the desktop, web and template services share, and the data
 * folder step that the latter two plug in; the surface's hooks do their work only when called.
 */
#include "entry/headless/HeadlessSurface.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/headless/HeadlessPermissions.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace entry {

boot::Surface HeadlessSurface() {
    boot::Surface surface;
    surface.kind = engine::RuntimePlatform::Headless;
    surface.traceName = "headless";
    surface.permissions = [](const std::string&, std::optional<bool> answer) {
        return std::make_shared<engine::headless::HeadlessPermissions>(answer);
    };
    // The error string goes unused because this hook always returns a platform. Only the width is
    // tested, so a width of 0 leaves the screen size alone whatever the height.
    surface.open = [](const app::Options& options, std::string&) -> std::unique_ptr<engine::Platform> {
        if (!options.screenshots.empty())
            engine::Log::Warning("--screenshot needs a window: no screenshot is taken in a headless run");
        // A headless run lays its screens out for the size a window would have.
        if (options.windowWidth > 0) engine::Screen::SetSize(options.windowWidth, options.windowHeight);
        return std::make_unique<engine::headless::HeadlessPlatform>();
    };
    return surface;
}

bool CreateDataFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    // For a folder that already exists, create_directories returns false with ec clear, so false
    // counts as failure only when ec is set.
    if (folder.empty() || (!std::filesystem::create_directories(folder, ec) && ec)) {
        error = "no usable data folder '" + folder + "'";
        return false;
    }
    return true;
}

}  // namespace entry
