#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"

// Windowed runs of the real binary on a virtual X server with Mesa's software GL, on either
// OpenGL profile.

/// What a windowed run printed (standard output and errors) and its exit status.
struct Outcome {
    int status = -1;
    std::string output;
};

/// Runs a shell command, keeping what it prints on both streams.
Outcome Shell(const std::string& command);
/// The binary under test (KESTRUNE_BIN, else ./kestrune).
std::string Binary();
/// True when xvfb-run is installed.
bool HaveXvfb();
/// The OpenGL profile the windowed tests run on: KESTRUNE_GL, "core" (also when unset) or "es".
/// The ctest entries of tests that open no window set it to "none": opening one there fails the
/// test, naming the list of windowed suites it belongs in (tests/CMakeLists.txt).
engine::sdl::GlProfile GlUnderTest();
/// Checks that every window a run's output reports opening ("Window WxH on …, OpenGL …") has a
/// context of the profile.
void ExpectWindowsOf(engine::sdl::GlProfile profile, const std::string& output);
/// The binary on its own virtual screen (1280 × 720 unless given), with `--gl` of the profile
/// under test; each test process picks its own display number so that tests running side by
/// side do not race for one.
Outcome RunWindowed(const std::string& args, const std::string& environment = "", const std::string& screen = "1280x720");
/// The same on the given profile, whichever is under test.
Outcome RunWindowedOn(engine::sdl::GlProfile profile, const std::string& args, const std::string& environment = "",
                      const std::string& screen = "1280x720");
/// A window of the given size on the profile under test, neither waiting for the display nor
/// paced: for tests that open the platform themselves.
engine::sdl::SdlPlatform::Config UnpacedWindow(int width, int height);

#define REQUIRE_XVFB()                                                                       \
    if (!HaveXvfb())                                                                         \
    FAIL() << "xvfb-run is missing: install the packages of scripts/setup.sh (xvfb, xauth, " \
              "libgl1-mesa-dri) to run the visual tests"

/// A screenshot's pixels, RGBA rows from the top.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at x, y from the top-left.
    const std::uint8_t* At(int x, int y) const { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
};

/// Reads a PNG (an empty shot when it cannot).
Shot Load(const std::string& path);
/// The same, saying why when it cannot.
Shot Load(const std::string& path, std::string& why);
