#pragma once
#include <cstdio>
#include <string>

#include "app/Options.h"

namespace app {

/// `kestrune library scan`: runs the library's real start-up sequence headless (default-song
/// copy, permission, refresh) until `Loaded` or the end of the refresh, then prints one JSON
/// line per record and a summary line {"records":N,"failed":F,"seconds":S} to `out`.
/// Returns the exit status: 0, or 1 when the data folder cannot be used.
int RunLibraryScan(const Options& options, const std::string& executablePath, std::FILE* out, std::FILE* err);

}  // namespace app
