#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Analyze.h"

namespace app {

/// A screenshot asked for with --screenshot T:FILE (T real seconds) or fN:FILE (frame N).
struct ScreenshotRequest {
    /// Real seconds since start (when `frame` is 0).
    double seconds = 0.0;
    /// Frame number, counting from 1; 0 for a request by time.
    long long frame = 0;
    std::string path;
};

/// The command line of kestrune.
struct Options {
    bool headless = false;
    /// A window on the headless clock: fixed 1/60 s frames shown as fast as they are drawn, sound
    /// mixed offline, worker tasks and loads awaited each frame (reproducible windowed runs).
    bool frameClock = false;
    bool help = false;
    /// --version: print the name and version and stop.
    bool version = false;
    long long frames = 0;
    double seconds = 0.0;
    std::string tracePath;
    std::string dataDir;
    std::string scene;
    std::string scriptPath;
    bool autoplay = false;
    /// Real seconds after which the bot stops steering (negative: never).
    double autoplayUntil = -1.0;
    /// Real seconds of each run (from the tap that starts it) after which the bot stops steering
    /// until the next run (negative: never).
    double autoplayLoseAfter = -1.0;
    /// Restart the run, as the restart button does, once a lost run's fall has ended.
    bool restartOnLoss = false;
    std::optional<std::uint32_t> seed;
    /// Screenshots to write, in the order given.
    std::vector<ScreenshotRequest> screenshots;
    /// Window size in screen points (0 × 0: the portrait default).
    int windowWidth = 0;
    int windowHeight = 0;
    /// The OpenGL context a window asks for: "core" (OpenGL 3.3 core, the default) or "es"
    /// (OpenGL ES 3.0).
    std::string gl = "core";
    /// Show the live spectrum of the music in the run (a debug view).
    bool spectrum = false;
    /// The file of `kestrune analyze FILE`; empty for a run.
    std::string analyzePath;
    /// Its --beats and --offset.
    AnalyzeSettings analyze;
    /// The shared music folder that the library scans when reading is allowed ("" for the
    /// desktop's music folder).
    std::string musicDir;
    /// The answer to the storage permission for this run (--permission granted|denied); nothing
    /// for the remembered answer or the question (headless runs: refused).
    std::optional<bool> permission;
    /// `kestrune library scan`: the library's start-up refresh, headless, printed as JSON lines.
    bool libraryScan = false;
};

/// Result of parsing: the options, or the reason they are malformed.
struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses argv (without the program name).
ParseResult ParseOptions(const std::vector<std::string>& args);
/// The usage text printed by --help and on errors.
std::string Usage();
/// The options the program runs with, for scenes that read them (the defaults until set).
const Options& CurrentOptions();
/// Records the options the program runs with.
void SetCurrentOptions(const Options& options);

}  // namespace app
