#include "engine/platform/desktop/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/Files.h"

namespace engine::desktop {
namespace fs = std::filesystem;
namespace {
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// Reads XDG_MUSIC_DIR from the user-dirs file, expanding $HOME.
std::string XdgMusicDir() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    fs::path file = (cfg && *cfg ? fs::path(cfg) : fs::path(Home()) / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_MUSIC_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
        if (!v.empty() && v.front() == '/') return v;
    }
    return {};
}
}  // namespace

std::string ResolveDataFolder(const std::string& override) {
    if (!override.empty()) return override;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return (fs::path(xdg) / "kestrune").string();
    return (fs::path(Home()) / ".local" / "share" / "kestrune").string();
}

std::string ResolveMusicFolder(const std::string& override) {
    if (!override.empty()) return override;
    if (std::string xdg = XdgMusicDir(); !xdg.empty()) return xdg;
    return (fs::path(Home()) / "Music").string();
}

bool PrepareDataFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        error = "cannot create the data folder '" + folder + "'" + (ec ? ": " + ec.message() : "");
        return false;
    }
    std::string probe = (fs::path(folder) / (".write-check-" + std::to_string(::getpid()))).string();
    std::string why;
    if (!WriteFileAtomically(probe, "ok", &why)) {
        error = "the data folder '" + folder + "' is not writable: " + why;
        return false;
    }
    fs::remove(probe, ec);
    return true;
}

}  // namespace engine::desktop
