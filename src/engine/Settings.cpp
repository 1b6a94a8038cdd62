/*
 * Keeps one table of text settings, filled from JSON files. Load merges the built-in file and then
 * the override file into the same map, so a key found in both ends with the override's text. Text
 * reads the map, and Set writes straight into it. Loading does not empty the map first, so keys
 * that neither file names keep their earlier values.
 */
#include "engine/Settings.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}

// Settings are a handful of short texts.
constexpr std::size_t kFileLimit = std::size_t{1} << 20;

void Merge(const std::string& path) {
    if (path.empty()) return;
    std::string text;
    ReadResult read = ReadRegularFile(path, kFileLimit, text);
    if (read.status == ReadStatus::Missing) return;
    if (!read.ok()) {
        Log::Error("Settings: cannot read '" + path + "' (" + read.reason + "); its values are ignored");
        return;
    }
    // With the last argument false, parse returns a discarded value on bad syntax instead of
    // throwing, and the next check picks that up.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Settings: '" + path + "' is not a JSON object; its values are ignored");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            Log::Warning("Settings: '" + key + "' in '" + path + "' is not a text; ignored");
            continue;
        }
        Values()[key] = value.get<std::string>();
    }
}
}  // namespace

void Settings::Load(const std::string& builtInPath, const std::string& overridePath) {
    Merge(builtInPath);
    Merge(overridePath);
}

void Settings::LoadStandard(const std::string& dataFolder) {
    // PathOf may find nothing; the empty path then makes Merge return at once.
    auto builtIn = Resources::PathOf("settings.json");
    Load(builtIn ? *builtIn : std::string(),
         dataFolder.empty() ? std::string() : (std::filesystem::path(dataFolder) / "settings.json").string());
}

void Settings::Reset() { Values().clear(); }

std::string Settings::Text(const std::string& key, const std::string& fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

}  // namespace engine
