/*
 * Buffers mouse hover, wheel steps and navigation keys in two frames: the push functions write to
 * the pending one, and the Poll step copies it to the current one, which the getters read. The
 * first call to any function registers that step and the hook that resets both.
 */
#include "engine/input/PointerInput.h"

#include "engine/World.h"

namespace engine {
namespace {
// Space must stay the last NavKey, since its value sizes the key arrays: 13 + 1 = 14 slots.
constexpr int kKeys = static_cast<int>(NavKey::Space) + 1;

struct Frame {
    std::optional<glm::vec2> hover;
    float wheel = 0.0f;
    bool keys[kKeys] = {};
    bool anyKey = false;
};

struct PointerState {
    Frame pending;
    Frame current;
};

PointerState& S() {
    static PointerState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        World& world = World::Get();
        world.AddSystem(FramePhase::Poll, [] {
            PointerState& s = S();
            // Copied rather than swapped, so the pending hover position survives into later
            // frames.
            s.current = s.pending;
            // The hover position lasts until the mouse moves away; wheel and keys are one frame's.
            s.pending.wheel = 0.0f;
            for (bool& k : s.pending.keys) k = false;
            s.pending.anyKey = false;
        });
        world.AddClearHook([] { state = PointerState{}; });
    }
    return state;
}
}  // namespace

void PointerInput::MouseMove(const glm::vec2& position) {
    S().pending.hover = position;
}
void PointerInput::MouseLeave() {
    S().pending.hover.reset();
}
void PointerInput::Wheel(float steps) {
    S().pending.wheel += steps;
}
void PointerInput::KeyDown(NavKey key) {
    S().pending.keys[static_cast<int>(key)] = true;
    S().pending.anyKey = true;
}

std::optional<glm::vec2> PointerInput::hoverPosition() {
    return S().current.hover;
}
float PointerInput::wheelSteps() {
    return S().current.wheel;
}
bool PointerInput::KeyPressed(NavKey key) {
    return S().current.keys[static_cast<int>(key)];
}
// Clears the key in the current frame only; anyKey stays set, so AnyKeyPressed still reports the
// press.
bool PointerInput::TakeKey(NavKey key) {
    bool& pressed = S().current.keys[static_cast<int>(key)];
    const bool was = pressed;
    pressed = false;
    return was;
}
bool PointerInput::AnyKeyPressed() {
    return S().current.anyKey;
}

}  // namespace engine
