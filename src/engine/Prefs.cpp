#include "engine/Prefs.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
struct Store {
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    std::string path;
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
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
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
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::string text;
    if (!ReadFile(path, text)) {
        Log::Error("Preferences file '" + path + "' cannot be read; starting with empty preferences");
        return;
    }
    std::string why;
    if (!LoadText(text, why)) {
        std::string aside = AsideName(path);
        fs::rename(path, aside, ec);
        Log::Error("Preferences file '" + path + "' is corrupt (" + why + "); kept as '" + aside +
                   "', starting with empty preferences");
    }
}

bool Prefs::LoadText(const std::string& text, std::string& error) {
    try {
        Store parsed = Parse(text);
        parsed.path = S().path;
        S() = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void Prefs::Reset() { S() = Store{}; }
const std::string& Prefs::path() { return S().path; }

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t fallback) {
    auto it = S().ints.find(key);
    return it == S().ints.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
    Erase(key);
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
    S().floats[key] = value;
    TraceWrite(key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto it = S().strings.find(key);
    return it == S().strings.end() ? fallback : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Erase(key);
    S().strings[key] = value;
    TraceWrite(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    return S().ints.count(key) || S().floats.count(key) || S().strings.count(key);
}

void Prefs::DeleteKey(const std::string& key) { Erase(key); }

void Prefs::DeleteAll() {
    S().ints.clear();
    S().floats.clear();
    S().strings.clear();
}

std::string Prefs::Serialize() {
    nlohmann::ordered_json j;
    j["int"] = nlohmann::ordered_json::object();
    j["float"] = nlohmann::ordered_json::object();
    j["string"] = nlohmann::ordered_json::object();
    for (auto& [k, v] : S().ints) j["int"][k] = v;
    for (auto& [k, v] : S().floats) j["float"][k] = v;
    for (auto& [k, v] : S().strings) j["string"][k] = v;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Prefs::Save() {
    if (S().path.empty()) return true;
    std::string error;
    if (!WriteFileAtomically(S().path, Serialize(), &error)) {
        Log::Error("Preferences couldn't be saved to '" + S().path + "': " + error);
        return false;
    }
    return true;
}

}  // namespace engine
