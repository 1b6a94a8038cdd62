#include "boot/Boot.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/Analyze.h"
#include "app/Autoplay.h"
#include "app/DemoScene.h"
#include "app/LibraryScan.h"
#include "app/LibraryServices.h"
#include "app/MusicLibraryScene.h"
#include "app/RenderCheckScene.h"
#include "app/SettingsPreviewScene.h"
#include "app/TunnelScene.h"
#include "app/Version.h"
#include "base/Utils.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"
#include "engine/Settings.h"
#include "engine/Tasks.h"
#include "engine/Trace.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/StreamCursor.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"
#include "engine/input/TouchScriptSource.h"
#include "settings/PlayerSettings.h"

namespace boot {
namespace {
using namespace engine;

// The part of a 60 Hz frame (16.7 ms) within which awaited tasks may land more than once.
constexpr double kWindowTaskBudgetSeconds = 0.006;
// A running game saves its own library at any time: a scan waits a moment for it to end.
constexpr double kScanLockWaitSeconds = 3.0;

// Resolves, prepares and takes the data folder; "" after printing the reason with `prefix`.
std::optional<std::string> TakeDataFolder(const Services& services, const app::Options& options, double waitSeconds,
                                          const char* prefix, std::FILE* err) {
    std::string folder = services.dataFolder.resolve(options.dataDir);
    std::string why;
    if (!services.dataFolder.prepare(folder, why) || !services.dataFolder.lock(folder, waitSeconds, why)) {
        std::fprintf(err, "%s%s\n", prefix, why.c_str());
        return std::nullopt;
    }
    return folder;
}

// The application's services that every run of the game's content shares.
void InstallApplication(const Services& services, const Surface& surface, const std::string& dataDir) {
    Application::SetPlatform(surface.kind);
    Application::SetPersistentDataPath(dataDir);
    Application::SetUrlOpener(surface.urlOpener);
    FolderDialog::Set(surface.folderDialog);
    MusicFolder::SetLocator(services.musicFolder);
    Resources::SetReader(services.assets);
}

// The library reads the music folder only with the storage permission.
void InstallLibrary(const app::Options& options, const Surface& surface) {
    app::SetUpLibraryServices(
        options, [&](const std::string& folder) { return surface.permissions(folder, options.permission); });
}

int RunLibraryScan(const app::Options& options, const Services& services, std::FILE* out, std::FILE* err) {
    auto dataDir = TakeDataFolder(services, options, kScanLockWaitSeconds, "kestrune: library scan: ", err);
    if (!dataDir) return 1;
    InstallApplication(services, services.headless, *dataDir);
    Prefs::Load((std::filesystem::path(*dataDir) / "prefs.json").string());
    app::Options headless = options;
    headless.headless = true;
    InstallLibrary(headless, services.headless);
    // Files the tag reader refuses are listed when the decoder plays them.
    AudioLoader::SetDecoder(services.decoder);
    return app::PrintLibraryScan(out, err);
}

int RunGame(const app::Options& opt, const Services& services, std::FILE* err) {
    app::SetCurrentOptions(opt);
    std::optional<TouchScript> script;
    if (!opt.scriptPath.empty()) {
        std::string error;
        script = TouchScript::Load(opt.scriptPath, error);
        if (!script) {
            std::fprintf(err, "kestrune: %s\n", error.c_str());
            return 2;
        }
    }
    auto dataDir = TakeDataFolder(services, opt, 0.0, "kestrune: ", err);
    if (!dataDir) return 1;
    if (!opt.tracePath.empty() && !Trace::Open(opt.tracePath)) {
        std::fprintf(err, "kestrune: cannot write the trace file '%s'\n", opt.tracePath.c_str());
        return 1;
    }
    Runner::HandleStopSignals();

    const Surface& surface = opt.headless ? services.headless : services.window;
    InstallApplication(services, surface, *dataDir);
    Trace::Record("app", "start", nlohmann::json::array({surface.traceName}));
    Log::Info("Assets from '" + Resources::root() + "'");
    Prefs::Load((std::filesystem::path(*dataDir) / "prefs.json").string());
    Settings::LoadStandard(*dataDir);
    // The player's volumes and full-screen choice; the window takes the latter at its first poll.
    settings::PlayerSettings::LoadAndApply();
    // The run plays the song selected in the library.
    InstallLibrary(opt, surface);
    app::InstallSelectedSongProvider();

    // The run's random generator: reproducible with --seed, else different every launch.
    auto ticks =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    base::Utils::SetSeed(opt.seed ? *opt.seed : static_cast<std::uint32_t>(ticks));
    if (script) Input::AddSource(std::make_shared<TouchScriptSource>(std::move(*script)));
    if (opt.autoplay) Input::AddSource(std::make_shared<app::Autoplay>(opt.autoplayUntil, opt.autoplayLoseAfter));

    AdsSdk::Install(services.ads ? services.ads() : nullptr);
    FontLookup::Install(services.fonts);

    // Headless runs and windows on the frame clock are reproducible: the same frames whatever
    // the machine's load.
    const bool fixedClock = opt.headless || opt.frameClock;
    // Reproducible runs wait for each load so that every run sees it land on the same frame.
    AudioLoader::SetDecoder(services.decoder);
    AudioLoader::SetWaitForLoads(fixedClock);
    // Likewise every worker task (the library's scan, tags and thumbnails, covers): work started
    // in a frame lands in the next one.
    TaskPool::SetWaitEachFrame(fixedClock);
    // In a window, routines awaiting worker tasks may resume several times within the first
    // milliseconds of a frame (the library's first refresh makes many records a frame instead of
    // one). Frames are held to the display's rate, so most of that time would be spent waiting.
    TaskPool::SetFrameBudget(fixedClock ? 0.0 : kWindowTaskBudgetSeconds);

    // The window opens before the first scene is built, so the scene sees the real screen size.
    std::string error;
    std::unique_ptr<Platform> frames = surface.open(opt, error);
    if (!frames) {
        std::fprintf(err, "kestrune: %s\n", error.c_str());
        Trace::Close();
        return 1;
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
        std::fprintf(err, "kestrune: unknown scene '%s'\n", first.c_str());
        Trace::Record("app", "quit");
        Trace::Close();
        return 2;
    }

    Runner::Limits limits;
    limits.frames = opt.frames;
    limits.seconds = opt.seconds;
    // The frames' platform and loop outlive this call where the platform drives the frames.
    struct RunningGame {
        std::unique_ptr<Platform> platform;
        FrameLoop loop;
        RunningGame(std::unique_ptr<Platform> p, const Runner::Limits& l)
            : platform(std::move(p)), loop(*platform, l) {}
    };
    auto game = std::make_shared<RunningGame>(std::move(frames), limits);
    // Files asked for on the command line that could not be written fail the run.
    auto finish = [game, err, tracePath = opt.tracePath] {
        game->loop.Finish();
        std::vector<std::string> failed = game->platform->failedWrites();
        game->platform.reset();
        AdsSdk::Install(nullptr);
        if (std::string why; !Trace::Close(&why))
            failed.push_back("the trace file '" + tracePath + "' could not be written: " + why);
        for (const std::string& failure : failed) std::fprintf(err, "kestrune: %s\n", failure.c_str());
        return failed.empty() ? 0 : 1;
    };
    if (surface.drive) {
        surface.drive([game] { return game->loop.Step(); }, [finish] { finish(); });
        return 0;
    }
    while (game->loop.Step()) {
    }
    return finish();
}
}  // namespace

int Main(const std::vector<std::string>& args, const Services& services, std::FILE* out, std::FILE* err) {
    // Without threads the pool's jobs and the streaming decoder share the main thread's frames.
    if (!services.workerThreads) {
        TaskPool::SetCooperative(true, kWindowTaskBudgetSeconds);
        StreamCursor::SetCooperative(true);
    }
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(err, "kestrune: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(app::Usage().c_str(), out);
        return 0;
    }
    if (opt.version) {
        std::fprintf(out, "%s\n", app::VersionText());
        return 0;
    }
    if (!opt.analyzePath.empty()) return app::RunAnalyze(opt.analyzePath, opt.analyze, *services.decoder, out, err);
    if (opt.libraryScan) return RunLibraryScan(opt, services, out, err);
    return RunGame(opt, services, err);
}

}  // namespace boot
