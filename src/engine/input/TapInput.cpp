/*
 * Collects timed presses in a pending list that the Poll step turns into the current frame's list;
 * the first call registers that step.
 */
#include "engine/input/TapInput.h"

#include "engine/World.h"

namespace engine {
namespace {
struct TapState {
    std::vector<TimedTap> pending;
    std::vector<TimedTap> current;
};

TapState& S() {
    static TapState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        World& world = World::Get();
        world.AddSystem(FramePhase::Poll, [] {
            TapState& s = S();
            // The swap hands over the new presses, and the clear then drops last frame's, which
            // would otherwise be read again.
            s.current.swap(s.pending);
            s.pending.clear();
        });
        world.AddClearHook([] { state = TapState{}; });
    }
    return state;
}
}  // namespace

void TapInput::Press(double moment, std::optional<glm::vec2> position) {
    S().pending.push_back({moment, position});
}

const std::vector<TimedTap>& TapInput::taps() {
    return S().current;
}

}  // namespace engine
