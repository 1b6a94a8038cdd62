#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

class GameObject;
struct UiItem;

/// The focused button, for input without a pointer (a game pad).
///
/// A button here is what the event system would click: the nearest object, from a visible
/// raycast target upwards, with an active pointer handler (an engine Button, or any other
/// handler such as a press animation). The buttons that can take focus are those of the top-most
/// root canvas that shows any, in drawing order (depth first, hierarchy order), whose canvas
/// groups block raycasts, are interactable and are not fully transparent (an engine Button must
/// be interactable itself too). Until focus is moved, or when the focused button stops
/// qualifying, the first of them is focused.
class UiFocus {
public:
    /// The focused button's object, or nullptr when no button qualifies.
    static GameObject* focused();
    /// The same, from the graphics of this frame as `CollectUiGraphics` gave them.
    static GameObject* FocusedAmong(const std::vector<UiItem>& items);
    /// Moves focus by steps through the buttons (positive: later ones); false when it could not
    /// move (no buttons, or already at the first or last one).
    static bool Move(int steps);
    /// The centre of the focused button as a touch position (pixels from the top-left, y down).
    static std::optional<glm::vec2> FocusedPoint();
    /// Whether the focus is drawn: on while a pad is in use, off again at a touch or a click.
    static bool shown();
    static void SetShown(bool shown);
};

}  // namespace engine
