// The checklist of a new platform, as code: copy this folder to src/entry/<platform>/, replace
// each hook marked PLATFORM with the platform's backend (docs/platform-backends.md says what
// each must do), and build with -DKESTRUNE_ENTRY=<platform>. As it stands every hook is filled
// with the portable piece that already exists, so the template builds and boots headless; the
// test suite keeps it doing so.
#include "entry/template/TemplateServices.h"

#include <memory>

#include "engine/platform/ffmpeg/FfmpegDecoder.h"
#include "entry/headless/HeadlessSurface.h"

namespace entry {

boot::Services TemplateServices(const std::string& assetsFolder) {
    boot::Services services;

    // PLATFORM: the folder for the game's own files (a phone: its internal storage path).
    services.dataFolder.resolve = [](const std::string& override) { return override; };
    services.dataFolder.prepare = CreateDataFolder;
    // PLATFORM: keeps a second program off the folder (a phone runs one process: nothing to lock).
    services.dataFolder.lock = [](const std::string&, double, std::string&) { return true; };

    // PLATFORM: the player's music folder; left empty, the library scans the shared storage root.
    services.musicFolder = {};
    // PLATFORM: the packaged assets (a phone: the package's own archive through the platform's
    // file streams; FileOf extracts what the decoder must open by path).
    services.assets = std::make_shared<engine::AssetFolder>(assetsFolder);
    // PLATFORM: the audio decoder (FFmpeg builds for phones too).
    services.decoder = std::make_shared<engine::ffmpeg::FfmpegDecoder>();
    // PLATFORM: the ads SDK (a phone: a bridge to the ads network's SDK); none: no banner.
    services.ads = {};
    // PLATFORM: the installed fonts; none: the UI draws with its default face only.
    services.fonts = nullptr;

    // PLATFORM: the window, its input and sound, its address opener and its permission question
    // (a phone: the SDL surface, the system's permission request, the system's browser).
    services.window = HeadlessSurface();
    // The headless clock, as every platform has it for reproducible runs.
    services.headless = HeadlessSurface();
    return services;
}

}  // namespace entry
