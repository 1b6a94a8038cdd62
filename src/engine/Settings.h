#pragma once
#include <string>

namespace engine {

/// Text settings of the build: addresses, store identifiers, ad-unit identifiers.
///
/// The defaults live in the assets folder's settings.json, one flat JSON object of texts; a
/// settings.json in the data folder may override any of them. A file that cannot be read or
/// parsed, and any value that is not a text, is logged and left out, so the defaults hold.
class Settings {
public:
    /// Reads the built-in file, then the override file (either may be absent).
    static void Load(const std::string& builtInPath, const std::string& overridePath);
    /// Loads "settings.json" of the assets folder and of the given data folder.
    static void LoadStandard(const std::string& dataFolder);
    /// Forgets every value (tests).
    static void Reset();
    /// The value of key, or fallback when no file sets it.
    static std::string Text(const std::string& key, const std::string& fallback = "");
    /// Sets one value in memory (tests, command-line overrides).
    static void Set(const std::string& key, const std::string& value);
};

}  // namespace engine
