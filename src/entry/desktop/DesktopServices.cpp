#include "entry/desktop/DesktopServices.h"

#include <memory>

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/desktop/DataFolder.h"
#include "engine/platform/desktop/DesktopAdsSdk.h"
#include "engine/platform/desktop/DesktopPermissions.h"
#include "engine/platform/desktop/ExecutablePath.h"
#include "engine/platform/desktop/FolderDialogs.h"
#include "engine/platform/desktop/FontconfigLookup.h"
#include "engine/platform/desktop/UrlOpener.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "entry/headless/HeadlessSurface.h"

namespace entry {
namespace {
using namespace engine;

// The SDL window with the screenshots asked for, and its sound card when there is one.
std::unique_ptr<Platform> OpenWindow(const app::Options& opt, std::string& error) {
    sdl::SdlPlatform::Config config;
    config.window.width = opt.windowWidth;
    config.window.height = opt.windowHeight;
    config.window.profile = sdl::ParseGlProfile(opt.gl).value_or(sdl::GlProfile::Core);
    config.fixedClock = opt.frameClock;
    if (opt.frameClock) config.window.vsync = false;
    std::unique_ptr<sdl::SdlPlatform> window = sdl::SdlPlatform::Create(config, error);
    if (!window) return nullptr;
    for (const auto& s : opt.screenshots) {
        if (s.frame > 0)
            window->AddScreenshotAtFrame(s.frame, s.path);
        else
            window->AddScreenshot(s.seconds, s.path);
    }
    // Without a sound card the game goes on silently, mixing offline at the frame clock; on
    // the frame clock it always mixes offline, so the music keeps step with the frames.
    std::string audioError;
    if (opt.frameClock) {
        Log::Info("On the frame clock: sound is mixed offline, in step with the frames");
    } else if (auto device = sdl::SdlAudioDevice::Open(audioError)) {
        Log::Info("Audio output through SDL's " + sdl::SdlAudioDevice::DriverName() + " driver at " +
                  std::to_string(device->rate()) + " Hz in buffers of " + std::to_string(device->bufferFrames()) +
                  " frames");
        AudioMixer::Get().SetDevice(std::move(device));
        // A frame reaches the screen about one refresh after its update reads the spectra.
        const int refresh = window->window().refreshRate();
        AudioMixer::Get().SetDisplayDelay(1.0 / (refresh > 0 ? refresh : 60));
    } else {
        Log::Warning("No audio device (" + audioError + "): the game plays silently");
    }
    return window;
}
}  // namespace

boot::Services DesktopServices(const std::string& argv0) {
    boot::Services services;
    services.dataFolder.resolve = desktop::ResolveDataFolder;
    services.dataFolder.prepare = desktop::PrepareDataFolder;
    services.dataFolder.lock = desktop::LockDataFolder;
    // --music-dir overrides it in the library; else the XDG music folder, else ~/Music.
    services.musicFolder = [] { return desktop::ResolveMusicFolder(""); };
    services.assets = std::make_shared<AssetFolder>(Resources::Locate(desktop::ExecutablePath(argv0)));
    // Songs and effects decode through FFmpeg.
    services.decoder = std::make_shared<ffmpeg::FfmpegDecoder>();
    // No ads network is reachable from the desktop: its ads backend keeps the books and shows
    // the house banner, in headless runs too.
    services.ads = [] { return std::make_shared<desktop::DesktopAdsSdk>(); };
    services.fonts = std::make_shared<desktop::FontconfigLookup>();

    services.window.kind = RuntimePlatform::LinuxPlayer;
    services.window.traceName = "desktop";
    services.window.urlOpener = desktop::OpenWithDesktopHandler;
    services.window.folderDialog = desktop::ChooseFolderWithDesktopDialog;
    services.window.permissions = [](const std::string& folder, std::optional<bool> answer) {
        // The game asks in its own style (the song list's question panel).
        return std::make_shared<desktop::DesktopPermissions>(folder, answer, nullptr);
    };
    services.window.open = OpenWindow;
    services.headless = HeadlessSurface();
    return services;
}

}  // namespace entry
