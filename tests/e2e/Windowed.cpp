#include "Windowed.h"

#include <unistd.h>

#include <cstdlib>

#include "E2E.h"
#include "TempDir.h"
#include "engine/render/ImageCodec.h"

Outcome Shell(const std::string& command) {
    Captured run = CaptureCommand(command + " 2>&1");
    return {run.status, run.out};
}

std::string Binary() {
    const char* bin = std::getenv("KESTRUNE_BIN");
    return bin ? bin : "./kestrune";
}

bool HaveXvfb() { return Shell("command -v xvfb-run").status == 0; }

// Under the sanitizers, leak checks are off for these runs only: the X, D-Bus and Mesa libraries
// keep a few small blocks to the end (some in driver modules already unloaded, which no
// suppression can name); the game's own code is leak-checked by the headless runs.
Outcome RunWindowed(const std::string& args, const std::string& environment, const std::string& screen) {
    int display = 100 + static_cast<int>(getpid() % 400);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    return Shell("xvfb-run -a -n " + std::to_string(display) + " -s '-screen 0 " + screen +
                 "x24' env LIBGL_ALWAYS_SOFTWARE=1 " + environment + " ASAN_OPTIONS=" + options + " " + Binary() + " " +
                 args);
}

Shot Load(const std::string& path) {
    std::string why;
    return Load(path, why);
}

Shot Load(const std::string& path, std::string& why) {
    auto image = engine::DecodeImage(ReadText(path), why);
    if (!image) return {};
    return {image->width, image->height, std::move(image->rgba)};
}
