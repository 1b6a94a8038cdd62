/*
 * Holds the window size and full-screen state in one static, plus a flag that hands each
 * full-screen request to the platform once.
 */
#include "engine/input/Screen.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Size {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    bool fullScreen = false;
    bool fullScreenAsked = false;
};
Size& S() {
    static Size size;
    return size;
}
// Called by the setters before they write, so the hook that restores the defaults is in place
// first; the static flag keeps it to one registration.
void HookClear() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    World::Get().AddClearHook([] { S() = Size{}; });
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused: both sides must be at least one pixel");
        return;
    }
    HookClear();
    S().width = width;
    S().height = height;
}

bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetFullScreen(bool on) {
    HookClear();
    S().fullScreen = on;
    S().fullScreenAsked = true;
}

bool Screen::TakeFullScreenRequest(bool& on) {
    if (!S().fullScreenAsked) return false;
    S().fullScreenAsked = false;
    on = S().fullScreen;
    return true;
}

// Leaves fullScreenAsked alone, so a state the platform reports does not come back to it as a
// request.
void Screen::ReportFullScreen(bool on) {
    HookClear();
    S().fullScreen = on;
}

}  // namespace engine
