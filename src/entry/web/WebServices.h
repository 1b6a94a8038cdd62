#pragma once
#include <string>
#include <vector>

#include "boot/Services.h"

namespace entry {

/// The browser page's services: the data folder kept in IndexedDB by the page, the songs of the
/// folder the player chose through the page, the assets and fonts packed with the program,
/// FFmpeg, no ads, the SDL canvas with Web Audio driven by the page's animation frames, and no
/// threads (worker tasks and the streaming decoder run within the frames).
boot::Services WebServices();

/// The command line a page address stands for: "?trace=1" writes the trace to the console
/// (--trace /dev/stdout), "seed=N" fixes the run's random seed, "autoplay-lose-after=S" lets
/// the bot play each run for S seconds (tests reach a score with it). Other parameters are
/// ignored.
std::vector<std::string> WebArguments(const std::string& query);

}  // namespace entry
