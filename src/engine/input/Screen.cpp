#include "engine/input/Screen.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Size {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};
Size& S() {
    static Size size;
    return size;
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
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        World::Get().AddClearHook([] { S() = Size{}; });
    }
    S() = {width, height};
}

}  // namespace engine
