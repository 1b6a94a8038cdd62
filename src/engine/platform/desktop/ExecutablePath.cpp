/*
 * Asks the kernel for the running file and falls back to argv0 on an error or empty result.
 */
#include "engine/platform/desktop/ExecutablePath.h"

#include <filesystem>

namespace engine::desktop {

std::string ExecutablePath(const std::string& argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec || self.empty() ? argv0 : self.string();
}

}  // namespace engine::desktop
