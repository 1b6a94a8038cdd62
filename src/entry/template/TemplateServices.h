#pragma once
#include <string>

#include "boot/Services.h"

namespace entry {

/// A new platform's services before its backends are written: portable pieces in every hook,
/// headless surfaces for both the window and the headless clock. assetsFolder: plain files.
boot::Services TemplateServices(const std::string& assetsFolder);

}  // namespace entry
