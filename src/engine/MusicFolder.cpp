/*
 * Keeps one process-wide locator behind a mutex and asks it for the folder on each Path call, so
 * answers are not cached.
 */
#include "engine/MusicFolder.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {
struct Installed {
    std::mutex mutex;
    MusicFolder::Locator locator;
};
Installed& Current() {
    static Installed installed;
    return installed;
}
}  // namespace

void MusicFolder::SetLocator(Locator locator) {
    auto& current = Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.locator = std::move(locator);
}

bool MusicFolder::HasLocator() {
    auto& current = Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    return static_cast<bool>(current.locator);
}

std::string MusicFolder::Path(const std::string& fallback) {
    Locator locator;
    {
        auto& current = Current();
        std::lock_guard<std::mutex> lock(current.mutex);
        // Copied under the lock but called after its release, so a locator may itself use
        // MusicFolder without deadlocking.
        locator = current.locator;
    }
    return locator ? locator() : fallback;
}

}  // namespace engine
