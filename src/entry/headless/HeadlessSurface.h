#pragma once
#include <string>

#include "boot/Services.h"

namespace entry {

/// Runs without a window or a sound card on the fixed 1/60 s clock, mixing offline: never asks
/// for a permission (the command line's answer, else refused) and only traces web addresses.
boot::Surface HeadlessSurface();

/// The portable `dataFolder.prepare`: creates the folder (and those above it); false with
/// "no usable data folder '…'" when it is "" or cannot be made.
bool CreateDataFolder(const std::string& folder, std::string& error);

}  // namespace entry
