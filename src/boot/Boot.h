#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "boot/Services.h"

namespace boot {

/// The program's one start-up sequence, whatever the platform: reads the command line
/// (without the program's name), installs the platform's services and runs what it asks for:
/// help, the version, `analyze`, `library scan`, or the game in a window or headless. Returns
/// the exit status.
int Main(const std::vector<std::string>& args, const Services& services, std::FILE* out = stdout,
         std::FILE* err = stderr);

}  // namespace boot
