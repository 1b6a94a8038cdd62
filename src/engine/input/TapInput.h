#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

/// One press kept with its moment.
struct TimedTap {
    /// When it happened, on the platform clock (Time::platformTime()), finer than a frame.
    double moment = 0.0;
    /// Where, in pixels from the top-left, for a finger or the mouse; none for a key.
    std::optional<glm::vec2> position;
};

/// Presses with the moment they happened, beside the touch model, for what times the player's
/// presses finer than a frame (tapping along with a click). Every finger that touches down
/// (mouse, touch, a pad's A on the focused button, a script's down or tap) and the Select keys
/// (Enter, Space) are pushed here by the platforms and the touch script.
///
/// Presses pushed before a frame are read during it (each in one frame only); clearing the
/// world drops them.
class TapInput {
public:
    /// A press at a moment of the platform clock, with its position for a pointer.
    static void Press(double moment, std::optional<glm::vec2> position = std::nullopt);
    /// The presses pushed before this frame, in the order pushed.
    static const std::vector<TimedTap>& taps();
};

}  // namespace engine
