#include "engine/Prefs.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
// Far more than any player's preferences; a larger file is treated as damaged.
constexpr std::size_t kFileLimit = std::size_t{8} << 20;

struct Store {
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    std::string path;
    // The file there could not be read (or moved aside): it is never saved over.
    bool keepFile = false;
    // A value was set or deleted since the last load or save.
    bool changed = false;
};
Store& S() {
    static Store s;
    return s;
}

void Erase(const std::string& key) {
    S().ints.erase(key);
    S().floats.erase(key);
    S().strings.erase(key);
}

template <class T>
void TraceWrite(const std::string& key, const T& value) {
    if (Trace::Enabled()) Trace::Record("prefs", key, nlohmann::json::array({value}));
}

// Parses the file's text; throws on any deviation from the documented shape.
Store Parse(const std::string& text) {
    Store out;
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("top level is not an object");
    for (auto& [section, members] : j.items()) {
        if (!members.is_object()) throw std::runtime_error("section '" + section + "' is not an object");
        for (auto& [key, v] : members.items()) {
            if (section == "int") {
                if (!v.is_number_integer()) throw std::runtime_error("int '" + key + "' is not an integer");
                auto n = v.get<std::int64_t>();
                if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("int '" + key + "' is out of range");
                out.ints[key] = static_cast<std::int32_t>(n);
            } else if (section == "float") {
                if (!v.is_number()) throw std::runtime_error("float '" + key + "' is not a number");
                // Beyond float range the value would become infinite, which the file cannot hold.
                if (std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
                    throw std::runtime_error("float '" + key + "' is out of range");
                out.floats[key] = v.get<float>();
            } else if (section == "string") {
                if (!v.is_string()) throw std::runtime_error("string '" + key + "' is not a text");
                out.strings[key] = v.get<std::string>();
            }
            // Unknown sections are ignored so that newer files still load.
        }
    }
    return out;
}

std::string AsideName(const std::string& path) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string base = path + ".corrupt-" + std::to_string(stamp);
    std::string name = base;
    std::error_code ec;
    for (int i = 1; fs::exists(name, ec); ++i) name = base + "-" + std::to_string(i);
    return name;
}
}  // namespace

void Prefs::Load(const std::string& path) {
    S() = Store{};
    S().path = path;
    std::string text;
    ReadResult read = ReadRegularFile(path, kFileLimit, text);
    if (read.status == ReadStatus::Missing) return;
    if (read.status == ReadStatus::Unreadable) {
        // Saving over it would lose the scores it holds: the values live in memory only.
        S().keepFile = true;
        Log::Error("Preferences file '" + path + "' cannot be read (" + read.reason +
                   "); playing with default preferences, which will not be saved over it");
        return;
    }
    std::string why = read.reason;
    if (read.ok() && LoadText(text, why)) return;
    // Damaged, too large or not a file at all: kept aside under a new name, and a new file later.
    const char* what = read.ok() ? "is corrupt" : "is unusable";
    std::string aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        S().keepFile = true;
        Log::Error("Preferences file '" + path + "' " + what + " (" + why + ") and cannot be moved aside (" +
                   ec.message() + "); playing with default preferences, which will not be saved over it");
        return;
    }
    Log::Error("Preferences file '" + path + "' " + what + " (" + why + "); kept as '" + aside +
               "', starting with empty preferences");
}

bool Prefs::LoadText(const std::string& text, std::string& error) {
    try {
        Store parsed = Parse(text);
        parsed.path = S().path;
        parsed.keepFile = S().keepFile;
        parsed.changed = true;
        S() = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void Prefs::Reset() {
    S() = Store{};
}
const std::string& Prefs::path() {
    return S().path;
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t fallback) {
    auto it = S().ints.find(key);
    return it == S().ints.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
    Erase(key);
    S().changed = true;
    S().ints[key] = value;
    TraceWrite(key, value);
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    auto it = S().floats.find(key);
    return it == S().floats.end() ? fallback : it->second;
}

void Prefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity or NaN: storing one would make the whole file unreadable later.
        Log::Error("Preference '" + key + "' not set: " + std::to_string(value) + " is not a finite number");
        return;
    }
    Erase(key);
    S().changed = true;
    S().floats[key] = value;
    TraceWrite(key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto it = S().strings.find(key);
    return it == S().strings.end() ? fallback : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Erase(key);
    S().changed = true;
    S().strings[key] = value;
    TraceWrite(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    return S().ints.count(key) || S().floats.count(key) || S().strings.count(key);
}

void Prefs::DeleteKey(const std::string& key) {
    S().changed = S().changed || HasKey(key);
    Erase(key);
}

void Prefs::DeleteAll() {
    S().changed = true;
    S().ints.clear();
    S().floats.clear();
    S().strings.clear();
}

namespace {
// One section as a JSON object; the map's order is the file's order. Built in one pass, so that
// saving takes time in proportion to the number of keys.
template <class Map>
std::string SectionText(const Map& values) {
    return nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string Prefs::Serialize() {
    return "{\"int\":" + SectionText(S().ints) + ",\"float\":" + SectionText(S().floats) +
           ",\"string\":" + SectionText(S().strings) + "}";
}

bool Prefs::Save() {
    if (S().path.empty() || S().keepFile) return true;
    std::string error;
    if (!WriteFileAtomically(S().path, Serialize(), &error)) {
        Log::Error("Preferences couldn't be saved to '" + S().path + "': " + error);
        return false;
    }
    S().changed = false;
    return true;
}

bool Prefs::SaveIfChanged() {
    return !S().changed || Save();
}

}  // namespace engine
