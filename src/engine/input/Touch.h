#pragma once
#include <glm/glm.hpp>

namespace engine {

/// Stage of a finger's contact in the current frame.
enum class TouchPhase {
    /// The finger touched the screen since the last frame.
    Began,
    /// The finger moved since the last frame.
    Moved,
    /// The finger rests where it was in the last frame.
    Stationary,
    /// The finger was lifted since the last frame; it is gone in the next frame.
    Ended,
    /// The system took the finger away (focus lost, gesture taken); gone in the next frame.
    Cancelled,
};

/// One finger on the screen as seen in the current frame.
struct Touch {
    /// Identity of the finger for as long as it touches the screen.
    int fingerId = -1;
    /// Position in pixels from the top-left corner of the screen, y down.
    glm::vec2 position{0.0f};
    /// Movement in pixels since the last frame (zero in the frame it began).
    glm::vec2 deltaPosition{0.0f};
    /// Stage of the contact in this frame.
    TouchPhase phase = TouchPhase::Cancelled;
};

}  // namespace engine
