/*
 * Turns raw SDL events into calls on the static PointerInput and Application hooks, keeping no
 * state of its own. A switch on the event type leads to at most one call per event; key presses go
 * through a second switch that maps physical keys to navigation keys. Event types and keys without
 * a case are ignored.
 */
#include "engine/platform/sdl/SdlPointerEvents.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/sdl/SdlPixels.h"

namespace engine::sdl {
namespace {
// Matching scancodes ties the mapping to a key's place on the keyboard, not to the letter the
// layout gives it. The caller does not look at the repeat flag, so a held arrow key calls KeyDown
// again for each repeat SDL sends.
void HandleKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
            PointerInput::KeyDown(NavKey::Up);
            break;
        case SDL_SCANCODE_DOWN:
            PointerInput::KeyDown(NavKey::Down);
            break;
        case SDL_SCANCODE_PAGEUP:
            PointerInput::KeyDown(NavKey::PageUp);
            break;
        case SDL_SCANCODE_PAGEDOWN:
            PointerInput::KeyDown(NavKey::PageDown);
            break;
        case SDL_SCANCODE_HOME:
            PointerInput::KeyDown(NavKey::Home);
            break;
        case SDL_SCANCODE_END:
            PointerInput::KeyDown(NavKey::End);
            break;
        case SDL_SCANCODE_P:
        case SDL_SCANCODE_PAUSE:
            PointerInput::KeyDown(NavKey::Pause);
            break;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            PointerInput::KeyDown(NavKey::Back);
            break;
        default:
            break;
    }
}
}  // namespace

void HandlePointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // The window ID goes along because SDL gives the coordinates relative to that window.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                PointerInput::MouseMove(MousePixels(event.motion.windowID, event.motion.x, event.motion.y));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) PointerInput::MouseLeave();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::ReportFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::ReportFocus(true);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Some systems report natural scrolling as flipped: undo it so positive means away.
            float steps = static_cast<float>(event.wheel.y);
            // A flipped event with y = -2 is passed on as 2 steps.
            PointerInput::Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
            break;
        }
        case SDL_KEYDOWN:
            HandleKey(event.key.keysym.scancode);
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
