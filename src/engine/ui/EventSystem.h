#pragma once
#include <glm/glm.hpp>

namespace engine {

class GameObject;

/// Routes the pointer to UI handlers once per frame, before the per-frame calls.
///
/// The touch model's first finger presses the top-most raycast target when it begins and clicks
/// it when it ends over the same target; enter and exit follow the finger while it is down, and
/// the mouse's hover position while no finger is.
class EventSystem {
public:
    /// Installs the frame step (canvases do this when they wake).
    static void Ensure();
    /// The object the pointer is over, or nullptr.
    static GameObject* hovered();
    /// The object the first finger pressed, or nullptr.
    static GameObject* pressed();
    /// Runs the routing step now (the frame does this itself).
    static void Process();
    /// Presses an object as a tap on it would, without a finger: pointer down, up and click to
    /// its handlers (the keyboard's and pads' press of the focused control).
    static void Press(GameObject* target);
};

}  // namespace engine
