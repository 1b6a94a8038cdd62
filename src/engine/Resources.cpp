/*
 * Finds the assets folder and reads assets by relative name through one installed reader.
 * SetReader and SetRoot fill the shared state; PathOf and Load check the name first, then ask the
 * reader, or a temporary AssetFolder over the root when there is none. A refused name and an
 * absent asset both come back as an empty optional, and Load also logs them. The state has no
 * lock, so install the reader before other threads start loading.
 */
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
struct Installed {
    std::shared_ptr<const AssetReader> reader;
    std::string root;
};
Installed& Current() {
    static Installed installed;
    return installed;
}

// Names that stay inside the assets: relative, without "..".
bool Inside(const std::string& name) {
    fs::path rel(name);
    if (name.empty() || rel.is_absolute()) return false;
    // Compares whole path components: "a..b/c" passes, while "a/../b" is refused even though it
    // would stay inside.
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}
}  // namespace

// Only builds the path; whether the file exists shows when it is opened.
std::optional<std::string> AssetFolder::FileOf(const std::string& name) const {
    if (!Inside(name)) return std::nullopt;
    return (fs::path(folder_) / fs::path(name)).string();
}

std::optional<std::string> AssetFolder::Read(const std::string& name) const {
    auto path = FileOf(name);
    std::string bytes;
    if (!path || !ReadFile(*path, bytes)) return std::nullopt;
    return bytes;
}

void Resources::SetReader(std::shared_ptr<const AssetReader> reader) {
    // Origin is read before the move on the next line, which leaves `reader` empty.
    Current().root = reader ? reader->Origin() : std::string();
    Current().reader = std::move(reader);
}

void Resources::SetRoot(const std::string& folder) {
    Current().reader = std::make_shared<AssetFolder>(folder);
    Current().root = folder;
}

const std::string& Resources::root() { return Current().root; }

std::string Resources::Locate(const std::string& executablePath) {
    std::error_code ec;
    // An unset, empty or non-directory value falls through to the next candidates.
    if (const char* env = std::getenv("KESTRUNE_ASSETS"); env && *env && fs::is_directory(env, ec)) return env;
    if (!executablePath.empty()) {
        fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
        // Two levels up from the executable: /usr/bin/game gives /usr/share/kestrune/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "kestrune" / "assets";
        if (fs::is_directory(installed, ec)) return installed.string();
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return KESTRUNE_SOURCE_ASSETS;
}

std::optional<std::string> Resources::PathOf(const std::string& name) {
    if (!Inside(name)) return std::nullopt;
    // Without an installed reader, names are plain files below the (empty) root, as before any
    // start-up: relative to the current folder.
    const auto& reader = Current().reader;
    return reader ? reader->FileOf(name) : AssetFolder(Current().root).FileOf(name);
}

std::optional<std::string> Resources::Load(const std::string& name) {
    std::optional<std::string> bytes;
    if (Inside(name)) {
        const auto& reader = Current().reader;
        bytes = reader ? reader->Read(name) : AssetFolder(Current().root).Read(name);
    }
    if (!bytes) Log::Error("Resource '" + name + "' not found");
    return bytes;
}

// Entries hold weak pointers, so a name outlives its object and LoadObject then makes a new one.
std::map<std::string, Resources::ObjectSlot>& Resources::Objects() {
    static std::map<std::string, ObjectSlot> objects;
    return objects;
}

}  // namespace engine
