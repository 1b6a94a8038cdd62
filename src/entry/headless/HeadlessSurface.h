#pragma once
#include "boot/Services.h"

namespace entry {

/// Runs without a window or a sound card on the fixed 1/60 s clock, mixing offline: never asks
/// for a permission (the command line's answer, else refused) and only traces web addresses.
boot::Surface HeadlessSurface();

}  // namespace entry
