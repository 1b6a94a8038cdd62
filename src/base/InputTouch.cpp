#include "base/InputTouch.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace base {

Event<TouchDirection> InputTouch::OnTouched("OnTouched");

nlohmann::json TraceArg(TouchDirection td) {
    switch (td) {
        case TouchDirection::left:
            return "left";
        case TouchDirection::right:
            return "right";
        case TouchDirection::none:
            break;
    }
    return "none";
}

void InputTouch::Update() {
    // Phones deliver touches; so does the desktop, whose mouse, touch screen and arrow keys are
    // mapped onto fingers.
    if (!engine::Application::deliversTouches() || engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    TouchDirection td;
    switch (touch.phase) {
        case engine::TouchPhase::Ended:
            td = TouchDirection::none;
            break;
        case engine::TouchPhase::Began:
            // A paused run takes no new touch (the pause panel's buttons do); a release still
            // counts, so nothing stays held.
            if (engine::Time::paused()) return;
            td = touch.position.x < engine::Screen::width() / 2.0f ? TouchDirection::left : TouchDirection::right;
            break;
        default:
            return;
    }
    if (OnTouched.count() > 0) OnTouched.Raise(td);
}

}  // namespace base
