#pragma once
#include <string>

namespace engine::desktop {

/// Whether the desktop opens an address: "https://" or "http://" (in any case) and a host,
/// without spaces or control characters. Otherwise false with the reason.
bool IsOpenableAddress(const std::string& url, std::string& reason);

/// Opens an address with xdg-open, spawned with an argument vector (never through a shell).
/// Only web addresses are handed on (IsOpenableAddress): a file, a share, a script or a data
/// address is refused with an error line that gives the reason.
void OpenWithDesktopHandler(const std::string& url);

}  // namespace engine::desktop
