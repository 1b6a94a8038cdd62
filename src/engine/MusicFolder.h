#pragma once
#include <functional>
#include <string>

namespace engine {

/// Where the player's own music lies, as the platform knows it: the desktop's music folder, a
/// phone's shared storage. The platform installs the way to find it; the library asks.
class MusicFolder {
public:
    /// Answers the folder at the moment it is asked ("" when the platform knows none).
    using Locator = std::function<std::string()>;

    /// Installs the platform's locator (an empty one removes it). Any thread.
    static void SetLocator(Locator locator);
    /// Whether a locator is installed.
    static bool HasLocator();
    /// The installed locator's answer; `fallback` when none is installed. Any thread.
    static std::string Path(const std::string& fallback);
};

}  // namespace engine
