#pragma once
#include <string>

#include "boot/Services.h"

namespace entry {

/// The desktop's services: the XDG data and music folders (or ~/.local/share/kestrune and
/// ~/Music), the assets installed beside the program, FFmpeg, fontconfig, the ads backend with
/// the house banner, and two surfaces: an SDL window with its sound card, and the headless clock.
/// argv0: the program's own path as started, to find the assets.
boot::Services DesktopServices(const std::string& argv0);

}  // namespace entry
