#pragma once
#include <string>

namespace engine::desktop {

/// Opens an address with xdg-open, spawned with an argument vector (never through a shell).
void OpenWithDesktopHandler(const std::string& url);

}  // namespace engine::desktop
