#pragma once
#include <cstdio>

namespace app {

/// The body of `kestrune library scan`, once the start-up has installed the headless services:
/// runs the library's real start-up sequence (default-song copy, permission, refresh) until
/// `Loaded` or the end of the refresh, then prints one JSON line per record and a summary line
/// {"records":N,"failed":F,"seconds":S} to `out`. Returns the exit status: 0, or 1 after saying
/// on `err` why the lines could not be written (a full disk, a closed output).
int PrintLibraryScan(std::FILE* out, std::FILE* err);

}  // namespace app
