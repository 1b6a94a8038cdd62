#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine::sdl {
namespace {
glm::vec2 ScreenPoint(float normalisedX, float normalisedY) {
    return {normalisedX * static_cast<float>(Screen::width()), normalisedY * static_cast<float>(Screen::height())};
}
}  // namespace

bool SdlInput::Handle(const SDL_Event& event) {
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
        if (known) {
            Input::FingerMove(known->modelId, at);
            return true;
        }
        int id = FirstTouchFinger;
        while (std::any_of(touches_.begin(), touches_.end(), [id](const TouchFinger& t) { return t.modelId == id; }))
            ++id;
        touches_.push_back({e.touchId, e.fingerId, id});
        Input::FingerDown(id, at);
        return true;
    }
    if (!known) return false;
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
        Input::FingerMove(MouseFinger, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        return true;
    }
    const SDL_MouseButtonEvent& e = event.button;
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return false;
    glm::vec2 at(static_cast<float>(e.x), static_cast<float>(e.y));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        Input::FingerDown(MouseFinger, at);
    } else if (mouseDown_) {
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
    if (e.repeat != 0) return true;
    bool& held = left ? leftDown_ : rightDown_;
    int id = left ? LeftKeyFinger : RightKeyFinger;
    if (e.type == SDL_KEYDOWN && !held) {
        held = true;
        Input::FingerDown(id, ScreenPoint(left ? 0.25f : 0.75f, 0.5f));
    } else if (e.type == SDL_KEYUP && held) {
        held = false;
        Input::FingerUp(id);
    }
    return true;
}

}  // namespace engine::sdl
