#pragma once
#include <optional>
#include <string>

namespace engine {

/// Built-in resources by name, read from the assets folder.
class Resources {
public:
    /// Sets the assets folder (the runner finds it at start-up).
    static void SetRoot(const std::string& folder);
    static const std::string& root();
    /// Finds the assets folder: $KESTRUNE_ASSETS, the installed share folder beside the
    /// executable, or the source tree's assets folder.
    static std::string Locate(const std::string& executablePath);

    /// Full path of a resource; the name is a relative path inside the assets folder.
    /// Names that would leave the folder ("..", absolute paths) give nothing.
    static std::optional<std::string> PathOf(const std::string& name);
    /// The bytes of a resource, or nothing (with an error line) when it is absent.
    static std::optional<std::string> Load(const std::string& name);
};

}  // namespace engine
