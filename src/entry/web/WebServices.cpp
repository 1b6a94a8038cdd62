#include "entry/web/WebServices.h"

#include <memory>
#include <sstream>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/FolderDialog.h"
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"
#include "engine/platform/sdl/FolderFonts.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/web/WebMusicFolder.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebPlatform.h"
#include "entry/headless/HeadlessSurface.h"
#include "library/SceneManager.h"
#include "libraryui/LibraryScreenParts.h"

namespace entry {
namespace {
using namespace engine;
namespace WebPage = web::WebPage;

// Packed with the program (scripts/build-web.sh): the assets, and the fonts the UI draws with.
constexpr const char* kAssetsFolder = "/assets";
const std::vector<std::string> kFontFiles = {"/fonts/DejaVuSans.ttf", "/fonts/DroidSansFallbackFull.ttf"};

// The canvas at the page's size, OpenGL ES 3.0 (WebGL 2), frames paced by the browser, the
// Web Audio output (which starts with the first tap), and the page's own duties around it.
std::unique_ptr<Platform> OpenPage(const app::Options& opt, std::string& error) {
    sdl::SdlPlatform::Config config;
    config.window.width = opt.windowWidth > 0 ? opt.windowWidth : WebPage::PageWidth();
    config.window.height = opt.windowHeight > 0 ? opt.windowHeight : WebPage::PageHeight();
    config.window.profile = sdl::GlProfile::Es;
    // The browser calls each frame at the display's rate: nothing to wait for here.
    config.pace = false;
    std::unique_ptr<sdl::SdlPlatform> window = sdl::SdlPlatform::Create(config, error);
    if (!window) return nullptr;
    std::string audioError;
    if (auto device = sdl::SdlAudioDevice::Open(audioError)) {
        Log::Info("Audio output through Web Audio at " + std::to_string(device->rate()) + " Hz in buffers of " +
                  std::to_string(device->bufferFrames()) + " frames");
        AudioMixer::Get().SetDevice(std::move(device));
        AudioMixer::Get().SetDisplayDelay(1.0 / 60);
    } else {
        Log::Warning("No audio output (" + audioError + "): the game plays silently");
    }
    // A chosen folder is read at once, as a rescan reads a folder just allowed.
    WebPage::OnMusicFolderChosen([] {
        Log::Info("Music folder chosen: '" + web::ChosenMusicFolder(Application::persistentDataPath()) + "'");
        libraryui::LibraryRescanUI::RequestRescan();
    });
    return std::make_unique<web::WebPlatform>(
        std::move(window),
        web::WebPlatform::Config{library::SceneManager::GameplayScene, library::SceneManager::MusicLibraryScene});
}
}  // namespace

boot::Services WebServices() {
    boot::Services services;
    services.dataFolder.resolve = [](const std::string& override) {
        return override.empty() ? std::string(WebPage::kDataFolder) : override;
    };
    services.dataFolder.prepare = CreateDataFolder;
    // One page runs one program over its storage.
    services.dataFolder.lock = [](const std::string&, double, std::string&) { return true; };
    // Each file written to the data folder goes to the browser's storage at once.
    SetFileWrittenHook([](const std::string& path) {
        if (path.rfind(std::string(WebPage::kDataFolder) + "/", 0) == 0) WebPage::SaveStorage();
    });
    services.musicFolder = [] { return web::ChosenMusicFolder(Application::persistentDataPath()); };
    services.assets = std::make_shared<AssetFolder>(kAssetsFolder);
    services.decoder = std::make_shared<ffmpeg::FfmpegDecoder>();
    // No ads network is reached from the page: no banner.
    services.ads = {};
    services.fonts = std::make_shared<sdl::FolderFonts>(kFontFiles);
    services.workerThreads = false;

    services.window.kind = RuntimePlatform::WebGLPlayer;
    services.window.traceName = "web";
    services.window.urlOpener = WebPage::OpenAddress;
    services.window.permissions = [](const std::string&, std::optional<bool>) {
        return std::make_shared<web::WebPermissions>(Application::persistentDataPath());
    };
    // The settings' music folder choice opens the page's chooser; the page copies the folder
    // and tells the game itself, so the dialog answers at once as cancelled.
    services.window.folderDialog = [](const std::string&) {
        WebPage::ChooseMusicFolder();
        return FolderDialogResult{true, std::nullopt};
    };
    services.window.open = OpenPage;
    services.window.drive = WebPage::DriveFrames;
    services.headless = HeadlessSurface();
    return services;
}

std::vector<std::string> WebArguments(const std::string& query) {
    std::vector<std::string> args;
    std::istringstream parts(query.rfind('?', 0) == 0 ? query.substr(1) : query);
    for (std::string part; std::getline(parts, part, '&');) {
        const auto equals = part.find('=');
        const std::string key = part.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : part.substr(equals + 1);
        if (key == "trace" && value == "1") args.insert(args.end(), {"--trace", "/dev/stdout"});
        if (key == "seed" && !value.empty()) args.insert(args.end(), {"--seed", value});
        if (key == "autoplay-lose-after" && !value.empty()) args.insert(args.end(), {"--autoplay-lose-after", value});
    }
    return args;
}

}  // namespace entry
