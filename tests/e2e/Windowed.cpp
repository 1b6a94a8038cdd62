/*
 * Runs the binary on a virtual X screen through one shell command line and turns its exit status
 * and text into a result for the caller to judge. The profile read from the environment goes in as
 * `--gl` and is then held against the window lines in the captured output. Tests that open a
 * window in their own process take the same profile through a config.
 */
#include "Windowed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "E2E.h"
#include "TempDir.h"
#include "engine/platform/desktop/FontconfigLookup.h"
#include "engine/render/ImageCodec.h"

Outcome Shell(const std::string& command) {
    // Both streams end up in one string, so the window check finds its lines whichever stream they
    // were written to.
    Captured run = CaptureCommand(command + " 2>&1");
    return {run.status, run.out};
}

std::string Binary() {
    const char* bin = std::getenv("KESTRUNE_BIN");
    return bin ? bin : "./kestrune";
}

bool HaveXvfb() {
    return Shell("command -v xvfb-run").status == 0;
}

engine::sdl::GlProfile GlUnderTest() {
    const char* name = std::getenv("KESTRUNE_GL");
    if (!name || !*name) return engine::sdl::GlProfile::Core;
    if (auto profile = engine::sdl::ParseGlProfile(name)) return *profile;
    // Not fatal: the failure is recorded and the caller still gets a profile to go on with.
    ADD_FAILURE() << "this test opens a window, but its ctest entry runs no windowed tests (KESTRUNE_GL=" << name
                  << "): add its suite to KESTRUNE_WINDOWED_SUITES in tests/CMakeLists.txt, so that it runs on "
                     "each OpenGL profile";
    return engine::sdl::GlProfile::Core;
}

void ExpectWindowsOf(engine::sdl::GlProfile profile, const std::string& output) {
    for (std::size_t opened = output.find("] Window "); opened != std::string::npos;
         opened = output.find("] Window ", opened + 1)) {
        const std::string line = output.substr(opened, output.find('\n', opened) - opened);
        // Checked both ways: an ES line fails a desktop run, and a line without ES fails an ES
        // run. Output that reports no window passes.
        EXPECT_EQ(line.find(", OpenGL ES ") != std::string::npos, profile == engine::sdl::GlProfile::Es) << line;
    }
}

Outcome RunWindowed(const std::string& args, const std::string& environment, const std::string& screen) {
    return RunWindowedOn(GlUnderTest(), args, environment, screen);
}

// Under the sanitizers, leak checks are off for these runs only: the X, D-Bus and Mesa libraries
// keep a few small blocks to the end (some in driver modules already unloaded, which no
// suppression can name); the game's own code is leak-checked by the headless runs.
Outcome RunWindowedOn(engine::sdl::GlProfile profile, const std::string& args, const std::string& environment,
                      const std::string& screen) {
    // Gives 100 to 499: process 12345 takes 100 + 345 = 445.
    int display = 100 + static_cast<int>(getpid() % 400);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Appended last because the later setting wins; the caller's other options stay in force.
    std::string options = std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    XvfbRun xvfb(display, screen + "x24");
    Outcome run = Shell(xvfb.command + " env LIBGL_ALWAYS_SOFTWARE=1 " + environment + " ASAN_OPTIONS=" + options +
                        " " + Binary() + " --gl " + engine::sdl::GlProfileName(profile) + " " + args);
    ExpectWindowsOf(profile, run.output);
    return run;
}

engine::sdl::SdlPlatform::Config UnpacedWindow(int width, int height) {
    engine::sdl::SdlPlatform::Config config;
    config.window.width = width;
    config.window.height = height;
    config.window.vsync = false;
    config.window.profile = GlUnderTest();
    config.pace = false;
    // The window's texts are drawn with the desktop's fonts, as the desktop entry installs them.
    engine::FontLookup::Install(std::make_shared<engine::desktop::FontconfigLookup>());
    return config;
}

Shot Load(const std::string& path) {
    std::string why;
    return Load(path, why);
}

Shot Load(const std::string& path, std::string& why) {
    auto image = engine::DecodeImage(ReadText(path), why);
    // A failed decode leaves width 0 and no pixels, so check the size before calling At.
    if (!image) return {};
    return {image->width, image->height, std::move(image->rgba)};
}
