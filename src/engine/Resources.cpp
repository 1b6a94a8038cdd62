#include "engine/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"

#ifndef KESTRUNE_SOURCE_ASSETS
#define KESTRUNE_SOURCE_ASSETS ""
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string& Root() {
    static std::string root;
    return root;
}
}  // namespace

void Resources::SetRoot(const std::string& folder) { Root() = folder; }
const std::string& Resources::root() { return Root(); }

std::string Resources::Locate(const std::string& executablePath) {
    std::error_code ec;
    if (const char* env = std::getenv("KESTRUNE_ASSETS"); env && *env && fs::is_directory(env, ec)) return env;
    if (!executablePath.empty()) {
        fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
        fs::path installed = exe.parent_path().parent_path() / "share" / "kestrune" / "assets";
        if (fs::is_directory(installed, ec)) return installed.string();
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return KESTRUNE_SOURCE_ASSETS;
}

std::optional<std::string> Resources::PathOf(const std::string& name) {
    fs::path rel(name);
    if (name.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return (fs::path(Root()) / rel).string();
}

std::optional<std::string> Resources::Load(const std::string& name) {
    auto path = PathOf(name);
    std::string bytes;
    if (!path || !ReadFile(*path, bytes)) {
        Log::Error("Resource '" + name + "' not found");
        return std::nullopt;
    }
    return bytes;
}

std::map<std::string, Resources::ObjectSlot>& Resources::Objects() {
    static std::map<std::string, ObjectSlot> objects;
    return objects;
}

}  // namespace engine
