/*
 * Reads the note that the page leaves in the data folder about the chosen music folder. Its
 * contents tell ChosenMusicFolder where the songs lie, while its mere presence is what
 * WebPermissions reports as the granted permission.
 */
#include "engine/platform/web/WebMusicFolder.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/platform/web/WebPage.h"

namespace engine::web {
namespace {
std::filesystem::path ChosenFile(const std::string& dataFolder) {
    return std::filesystem::path(dataFolder) / WebPage::kChosenMusicFile;
}
}  // namespace

std::string ChosenMusicFolder(const std::string& dataFolder) {
    std::string text;
    // No note is the ordinary state before a choice, so this falls back without a warning.
    if (!ReadFile(ChosenFile(dataFolder).string(), text)) return kDefaultMusicFolder;
    // With exceptions turned off, malformed text yields a discarded value, which fails the
    // is_object test below.
    const nlohmann::json chosen = nlohmann::json::parse(text, nullptr, false);
    if (!chosen.is_object() || !chosen.contains("folder") || !chosen["folder"].is_string()) {
        Log::Warning(std::string("The chosen music folder's note '") + WebPage::kChosenMusicFile +
                     "' cannot be read: the songs are looked for in " + kDefaultMusicFolder);
        return kDefaultMusicFolder;
    }
    return chosen["folder"].get<std::string>();
}

bool WebPermissions::IsGranted(const std::string& permission) {
    std::error_code ec;
    return permission == Permissions::ReadExternalStorage &&
           std::filesystem::is_regular_file(ChosenFile(dataFolder_), ec);
}

// Nothing to ask here: the chooser is opened from Allow.
void WebPermissions::Request(const std::string&) {}

void WebPermissions::Allow(const std::string& permission) {
    if (permission == Permissions::ReadExternalStorage) WebPage::ChooseMusicFolder();
}

}  // namespace engine::web
