#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {

/// Navigation keys: the ones scroll views respond to, Back (Escape on the desktop, the phone's
/// back button, a pad's B) that screens use to close a panel, go back or quit, Pause (P, a pad's
/// Start), and the ones the UI's focus follows (docs/engine-ui.md, focus): the arrows (a pad's
/// d-pad; Left and Right only while a menu is up, else they hold a side), Tab and Shift-Tab
/// (BackTab), and Enter (Return, a pad's A) and Space, which press the focused control.
enum class NavKey { Up, Down, PageUp, PageDown, Home, End, Back, Pause, Left, Right, Tab, BackTab, Enter, Space };

/// The mouse's hover position, its wheel and the navigation keys, beside the touch model.
///
/// Platforms push these at any time before a frame; the frame's Poll step takes them in, so the
/// wheel and key presses read during a frame are the ones pushed before it (each seen in one frame
/// only). Clearing the world drops them.
class PointerInput {
public:
    /// The mouse is over the screen at a pixel position (origin top-left, y down).
    static void MouseMove(const glm::vec2& position);
    /// The mouse left the screen.
    static void MouseLeave();
    /// The wheel turned by steps (positive away from the user: scroll towards the top).
    static void Wheel(float steps);
    /// A navigation key was pressed.
    static void KeyDown(NavKey key);

    /// Where the mouse hovers in this frame, if over the screen.
    static std::optional<glm::vec2> hoverPosition();
    /// Wheel steps pushed before this frame.
    static float wheelSteps();
    /// True when the key was pressed before this frame and nothing has taken it yet.
    static bool KeyPressed(NavKey key);
    /// Takes the key's press of this frame: later readers in the frame no longer see it. True
    /// when there was one to take.
    static bool TakeKey(NavKey key);
    /// True when any key was pressed before this frame (taken or not).
    static bool AnyKeyPressed();
};

}  // namespace engine
