#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/input/PointerInput.h"

namespace engine {

class GameObject;
struct UiItem;

/// Implemented by components that want a navigation key before the focus acts on it: the
/// handlers on the focused control and on its ancestors are asked in that order (the control
/// first, then outwards), and the first that returns true takes the key (a slider takes Left
/// and Right, a list takes Up and Down to move its selection).
class FocusKeyHandler {
public:
    virtual ~FocusKeyHandler() = default;
    /// The key was pressed while `focused` (this object or one below it) has the focus; true
    /// when handled.
    virtual bool OnFocusKey(NavKey key, GameObject* focused) = 0;
};

/// The focused control, for input without a pointer: the keyboard and game pads share it.
///
/// A control here is what the event system would click: the nearest object, from a visible
/// raycast target upwards, with an active pointer handler (an engine Button, or any other
/// handler such as a press animation). The controls that can take focus are those of the
/// top-most root canvas that shows any, whose canvas groups block raycasts, are interactable
/// and are not fully transparent (an engine Button must be interactable itself too), and that a
/// tap on their centre would reach (nothing else covers them). Until focus is moved, or when
/// the focused control stops qualifying, the control focused last on that canvas is focused
/// again (back from a panel above it), else the first of them in drawing order. A control
/// focused inside a scroll view keeps the focus while the view brings it into sight.
///
/// Each frame the navigation step (installed with the event system) reads the keys: Tab and
/// BackTab go to the next or previous control in reading order (top to bottom, then left to
/// right, wrapping; the controls of one scroll view count as one stop), the arrows to the
/// nearest control in their direction, Enter and Space press the focused control as a tap
/// would. Each of these first goes to the FocusKeyHandlers of the focused control and its
/// ancestors. A key that moved or pressed something is taken (PointerInput::TakeKey); an arrow
/// with nothing in its direction is left for the scroll views, and with no control at all every
/// key is left for the screens.
class UiFocus {
public:
    /// The focused control's object, or nullptr when no control qualifies.
    static GameObject* focused();
    /// The same, from the graphics of this frame as `CollectUiGraphics` gave them.
    static GameObject* FocusedAmong(const std::vector<UiItem>& items);
    /// Whether any control can take the focus now (a menu or panel is up).
    static bool HasControls();
    /// Moves focus by steps through the controls in drawing order (positive: later ones); false
    /// when it could not move (no controls, or already at the first or last one).
    static bool Move(int steps);
    /// Moves focus to the next (direction > 0) or previous control in reading order, wrapping
    /// round; false when there is no other control.
    static bool Next(int direction);
    /// Moves focus to the nearest control whose centre lies in the direction (UI pixels, y up)
    /// from the focused one; false when there is none.
    static bool MoveTowards(glm::vec2 direction);
    /// Puts the focus on a control (revealed in its scroll view if it is in one).
    static void Focus(GameObject* control);
    /// Presses the focused control as a tap would (pointer down, up and click on its handlers);
    /// false when nothing is focused.
    static bool Press();
    /// The centre of the focused control as a touch position (pixels from the top-left, y down).
    static std::optional<glm::vec2> FocusedPoint();
    /// Whether the focus is drawn: on while the keyboard or a pad is in use, off again at a
    /// touch or a click.
    static bool shown();
    static void SetShown(bool shown);
    /// The navigation step described above (the frame runs it after the pointer's routing).
    static void Process();
};

}  // namespace engine
