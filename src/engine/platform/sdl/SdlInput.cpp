/*
 * Turns window events into finger downs, moves and lifts of the touch model, and some keys and pad
 * buttons into navigation keys. Handle picks one handler by event type; touches_ pairs SDL's
 * fingers with model ids, and held_ lists who is holding each side. Press and Release touch the
 * model only when a side gains its first holder or loses its last. A pad's removal goes through
 * pads_ and then ReleaseSource, so its holds do not outlive it.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"
#include "engine/platform/sdl/SdlPixels.h"
#include "engine/ui/UiFocus.h"

namespace engine::sdl {
namespace {
glm::vec2 ScreenPoint(float normalisedX, float normalisedY) {
    return {normalisedX * static_cast<float>(Screen::width()), normalisedY * static_cast<float>(Screen::height())};
}
// A source no pad shares, since SDL numbers opened joysticks from 0 up; releasing a pad therefore
// leaves the arrow keys' holds alone.
constexpr std::int32_t kKeyboard = -1;

// The finger that holding a side (an arrow key, a pad's d-pad or shoulder) puts down.
int SideFinger(int side) {
    return side == 0 ? SdlInput::LeftKeyFinger : SdlInput::RightKeyFinger;
}
}  // namespace

bool SdlInput::Handle(const SDL_Event& event) {
    // The focus frame is for pads: a touch or a click puts it away, a pad button brings it back.
    if (event.type == SDL_FINGERDOWN || (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID))
        UiFocus::SetShown(false);
    else if (event.type == SDL_CONTROLLERBUTTONDOWN)
        UiFocus::SetShown(true);
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleTouch(event);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return HandleMouse(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return HandlePadButton(event);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto gone = pads_.Handle(event)) ReleaseSource(*gone);
            return true;
        default:
            return false;
    }
}

const SdlInput::TouchFinger* SdlInput::FindTouch(std::int64_t touchId, std::int64_t fingerId) const {
    for (const auto& t : touches_)
        if (t.touchId == touchId && t.fingerId == fingerId) return &t;
    return nullptr;
}

bool SdlInput::HandleTouch(const SDL_Event& event) {
    const SDL_TouchFingerEvent& e = event.tfinger;
    if (e.touchId == SDL_MOUSE_TOUCHID) return false;
    glm::vec2 at = ScreenPoint(e.x, e.y);
    const TouchFinger* known = FindTouch(e.touchId, e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already listed becomes a move, so one contact keeps one model
        // id.
        if (known) {
            Input::FingerMove(known->modelId, at);
            return true;
        }
        // Ids are tried from 3 up until no listed finger has one: with 3 and 5 in use the new
        // finger gets 4.
        int id = FirstTouchFinger;
        while (std::any_of(touches_.begin(), touches_.end(), [id](const TouchFinger& t) { return t.modelId == id; }))
            ++id;
        touches_.push_back({e.touchId, e.fingerId, id});
        Input::FingerDown(id, at);
        return true;
    }
    if (!known) return false;
    // The id is copied because erase_if below changes touches_, after which `known` no longer
    // reliably points at this finger.
    int id = known->modelId;
    Input::FingerMove(id, at);
    if (e.type == SDL_FINGERUP) {
        Input::FingerUp(id);
        std::erase_if(touches_, [id](const TouchFinger& t) { return t.modelId == id; });
    }
    return true;
}

bool SdlInput::HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        Input::FingerMove(MouseFinger, MousePixels(event.motion.windowID, event.motion.x, event.motion.y));
        return true;
    }
    const SDL_MouseButtonEvent& e = event.button;
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return false;
    glm::vec2 at = MousePixels(e.windowID, e.x, e.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        Input::FingerDown(MouseFinger, at);
    } else if (mouseDown_) {
        // An up without a down before it skips this branch, so the model gets no lift for a finger
        // that was not put down.
        mouseDown_ = false;
        Input::FingerMove(MouseFinger, at);
        Input::FingerUp(MouseFinger);
    }
    return true;
}

bool SdlInput::HandleKey(const SDL_Event& event) {
    const SDL_KeyboardEvent& e = event.key;
    bool left = e.keysym.scancode == SDL_SCANCODE_LEFT;
    if (!left && e.keysym.scancode != SDL_SCANCODE_RIGHT) return false;
    Side(left ? 0 : 1, {kKeyboard, 0}, e.type == SDL_KEYDOWN, e.repeat != 0);
    return true;
}

void SdlInput::Side(int side, Holder holder, bool down, bool repeat) {
    // Releases come before the menu test: a side held in the run must lift even if a menu has
    // opened since. Release ignores a holder that is not listed, as after a press that only moved
    // the focus.
    if (!down) {
        Release(side, holder);
        return;
    }
    auto& list = held_[side];
    // A key still holding a side sends repeats; stopping here keeps them from moving the focus of
    // a menu that opened meanwhile.
    if (std::find(list.begin(), list.end(), holder) != list.end()) return;
    // With a menu or panel up the side keys move its focus (and repeat while held); in the run
    // they hold the side down.
    if (UiFocus::HasControls()) {
        PointerInput::KeyDown(side == 0 ? NavKey::Left : NavKey::Right);
        return;
    }
    // A key pressed in a menu and still down when it closes sends only repeats, so it starts no
    // hold until it is pressed afresh.
    if (!repeat) Press(side, holder);
}

bool SdlInput::HandlePadButton(const SDL_Event& event) {
    const SDL_ControllerButtonEvent& e = event.cbutton;
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    const Holder holder{e.which, e.button};
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            Side(0, holder, down, false);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            Side(1, holder, down, false);
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            // The shoulders skip Side and its menu test, so they hold the side even with a menu
            // up.
            down ? Press(0, holder) : Release(0, holder);
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            down ? Press(1, holder) : Release(1, holder);
            return true;
        // The pad goes through the keyboard's focus: A is Enter, B is Escape, the d-pad the arrows.
        case SDL_CONTROLLER_BUTTON_A:
            if (down) PointerInput::KeyDown(NavKey::Enter);
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            if (down) PointerInput::KeyDown(NavKey::Back);
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            if (down) PointerInput::KeyDown(NavKey::Pause);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down) PointerInput::KeyDown(e.button == SDL_CONTROLLER_BUTTON_DPAD_UP ? NavKey::Up : NavKey::Down);
            return true;
        default:
            return false;
    }
}

void SdlInput::Press(int side, Holder holder) {
    auto& list = held_[side];
    if (std::find(list.begin(), list.end(), holder) != list.end()) return;
    list.push_back(holder);
    // Only the first holder puts the finger down: the Left arrow followed by a d-pad left gives
    // one down, at (320, 360) on a 1280 × 720 screen.
    if (list.size() == 1) Input::FingerDown(SideFinger(side), ScreenPoint(side == 0 ? 0.25f : 0.75f, 0.5f));
}

void SdlInput::Release(int side, Holder holder) {
    auto& list = held_[side];
    if (std::erase(list, holder) == 0) return;
    if (list.empty()) Input::FingerUp(SideFinger(side));
}

void SdlInput::ReleaseSource(std::int32_t source) {
    for (int side = 0; side < 2; ++side) {
        auto& list = held_[side];
        // A pad holding a side with both d-pad and shoulder loses both entries in one pass and
        // causes one lift. The count test spares a side it did not hold, and another holder keeps
        // the finger down.
        if (std::erase_if(list, [source](const Holder& h) { return h.source == source; }) > 0 && list.empty())
            Input::FingerUp(SideFinger(side));
    }
}

}  // namespace engine::sdl
