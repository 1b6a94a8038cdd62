#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {

class Button;

/// The focused button, for input without a pointer (a game pad).
///
/// The buttons that can take focus are the visible, interactable buttons of the top-most root
/// canvas that shows any, in drawing order (depth first, hierarchy order) whose groups block
/// raycasts. Until focus is moved, or when the focused button stops qualifying, the first of them
/// is focused.
class UiFocus {
public:
    /// The focused button, or nullptr when no button qualifies.
    static Button* focused();
    /// Moves focus by steps through the buttons (positive: later ones); false when it could not
    /// move (no buttons, or already at the first or last one).
    static bool Move(int steps);
    /// The centre of the focused button as a touch position (pixels from the top-left, y down).
    static std::optional<glm::vec2> FocusedPoint();
};

}  // namespace engine
