#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Analyze.h"
#include "app/Autoplay.h"
#include "app/DemoScene.h"
#include "app/LibraryScan.h"
#include "app/LibraryServices.h"
#include "app/MusicLibraryScene.h"
#include "app/Options.h"
#include "app/RenderCheckScene.h"
#include "app/SettingsPreviewScene.h"
#include "app/TunnelScene.h"
#include "app/Version.h"
#include "base/Utils.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/Resources.h"
#include "engine/Scenes.h"
#include "engine/Tasks.h"
#include "engine/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScript.h"
#include "engine/input/TouchScriptSource.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/desktop/DataFolder.h"
#include "engine/platform/desktop/DesktopAdsSdk.h"
#include "engine/platform/desktop/ExecutablePath.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"
#include "engine/platform/desktop/UrlOpener.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "settings/PlayerSettings.h"

namespace {
// The part of a 60 Hz frame (16.7 ms) within which awaited tasks may land more than once.
constexpr double kWindowTaskBudgetSeconds = 0.006;

void OnSignal(int) { engine::Runner::RequestStop(); }
}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "kestrune: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("%s\n", app::VersionText());
        return 0;
    }
    if (!opt.analyzePath.empty()) return app::RunAnalyze(opt.analyzePath, opt.analyze, stdout, stderr);
    if (opt.libraryScan)
        return app::RunLibraryScan(opt, desktop::ExecutablePath(argc > 0 ? argv[0] : ""), stdout, stderr);
    app::SetCurrentOptions(opt);
    std::optional<TouchScript> script;
    if (!opt.scriptPath.empty()) {
        std::string error;
        script = TouchScript::Load(opt.scriptPath, error);
        if (!script) {
            std::fprintf(stderr, "kestrune: %s\n", error.c_str());
            return 2;
        }
    }

    std::string dataDir = desktop::ResolveDataFolder(opt.dataDir);
    std::string why;
    if (!desktop::PrepareDataFolder(dataDir, why) || !desktop::LockDataFolder(dataDir, 0.0, why)) {
        std::fprintf(stderr, "kestrune: %s\n", why.c_str());
        return 1;
    }
    if (!opt.tracePath.empty() && !Trace::Open(opt.tracePath)) {
        std::fprintf(stderr, "kestrune: cannot write the trace file '%s'\n", opt.tracePath.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Application::SetPlatform(opt.headless ? RuntimePlatform::Headless : RuntimePlatform::LinuxPlayer);
    Application::SetPersistentDataPath(dataDir);
    if (opt.headless) {
        Application::SetUrlOpener({});
    } else {
        Application::SetUrlOpener(desktop::OpenWithDesktopHandler);
    }
    Resources::SetRoot(Resources::Locate(desktop::ExecutablePath(argc > 0 ? argv[0] : "")));
    Trace::Record("app", "start", nlohmann::json::array({opt.headless ? "headless" : "desktop"}));
    Log::Info("Assets from '" + Resources::root() + "'");
    Prefs::Load((std::filesystem::path(dataDir) / "prefs.json").string());
    Settings::LoadStandard(dataDir);
    // The player's volumes and full-screen choice; the window takes the latter at its first poll.
    settings::PlayerSettings::LoadAndApply();
    // The library reads the music folder only with the storage permission; the run plays the
    // song selected in it.
    app::SetUpLibraryServices(opt);
    app::InstallSelectedSongProvider();

    // The run's random generator: reproducible with --seed, else different every launch.
    auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count();
    Utils::SetSeed(opt.seed ? *opt.seed : static_cast<std::uint32_t>(ticks));
    if (script) Input::AddSource(std::make_shared<TouchScriptSource>(std::move(*script)));
    if (opt.autoplay) Input::AddSource(std::make_shared<app::Autoplay>(opt.autoplayUntil, opt.autoplayLoseAfter));

    // No ads network is reachable from the desktop: its ads backend keeps the books and shows
    // the house banner, in headless runs too.
    AdsSdk::Install(std::make_shared<desktop::DesktopAdsSdk>());

    // Headless runs and windows on the frame clock are reproducible: the same frames whatever
    // the machine's load.
    const bool fixedClock = opt.headless || opt.frameClock;
    // Songs and effects decode through FFmpeg; reproducible runs wait for each load so that every
    // run sees it land on the same frame.
    AudioLoader::SetDecoder(std::make_shared<ffmpeg::FfmpegDecoder>());
    AudioLoader::SetWaitForLoads(fixedClock);
    // Likewise every worker task (the library's scan, tags and thumbnails, covers): work started
    // in a frame lands in the next one.
    TaskPool::SetWaitEachFrame(fixedClock);
    // In a window, routines awaiting worker tasks may resume several times within the first
    // milliseconds of a frame (the library's first refresh makes many records a frame instead of
    // one). Frames are held to the display's rate, so most of that time would be spent waiting.
    TaskPool::SetFrameBudget(fixedClock ? 0.0 : kWindowTaskBudgetSeconds);

    // The window opens before the first scene is built, so the scene sees the real screen size.
    std::unique_ptr<sdl::SdlPlatform> window;
    if (!opt.headless) {
        sdl::SdlPlatform::Config config;
        config.window.width = opt.windowWidth;
        config.window.height = opt.windowHeight;
        config.window.profile = sdl::ParseGlProfile(opt.gl).value_or(sdl::GlProfile::Core);
        config.fixedClock = opt.frameClock;
        if (opt.frameClock) config.window.vsync = false;
        std::string error;
        window = sdl::SdlPlatform::Create(config, error);
        if (!window) {
            std::fprintf(stderr, "kestrune: %s\n", error.c_str());
            Trace::Close();
            return 1;
        }
        for (const auto& s : opt.screenshots) {
            if (s.frame > 0) window->AddScreenshotAtFrame(s.frame, s.path);
            else window->AddScreenshot(s.seconds, s.path);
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
    } else {
        if (!opt.screenshots.empty()) Log::Warning("--screenshot needs a window: no screenshot is taken in a headless run");
        // A headless run lays its screens out for the size a window would have.
        if (opt.windowWidth > 0) Screen::SetSize(opt.windowWidth, opt.windowHeight);
    }

    // "MusicLibrary" has build index 0: the application starts there.
    app::RegisterMusicLibraryScene();
    app::RegisterDemoScene();
    app::RegisterRenderCheckScene();
    app::RegisterTunnelScene();
    app::RegisterSettingsPreviewScenes();
    // The song list comes first; --scene starts elsewhere (the run directly, for instance).
    std::string first = opt.scene.empty() ? "MusicLibrary" : opt.scene;
    if (!Scenes::LoadImmediately(first)) {
        std::fprintf(stderr, "kestrune: unknown scene '%s'\n", first.c_str());
        Trace::Record("app", "quit");
        Trace::Close();
        return 2;
    }

    Runner::Limits limits;
    limits.frames = opt.frames;
    limits.seconds = opt.seconds;
    if (opt.headless) {
        headless::HeadlessPlatform platform;
        Runner::Run(platform, limits);
    } else {
        Runner::Run(*window, limits);
        window.reset();
    }
    AdsSdk::Install(nullptr);
    Trace::Close();
    return 0;
}
