/*
 * Translates single SDL events into calls on the engine's input hooks. HandlePointerEvent sorts by
 * event type: mouse movement, leaving and the wheel go to PointerInput, focus changes to
 * Application and typed text to TextInput, while key presses pass through HandleKey, which picks a
 * NavKey or a backspace. No state is kept here, so each event is handled on its own.
 */
#include "engine/platform/sdl/SdlPointerEvents.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/input/PointerInput.h"
#include "engine/input/TextInput.h"
#include "engine/platform/sdl/SdlPixels.h"

namespace engine::sdl {
namespace {
// Keys are matched by scancode, the position on the keyboard, so the bindings stay on the same
// physical keys whatever the layout. Keys without a case do nothing.
void HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    // Held keys repeat: the arrows, Tab and the page keys go on moving, a press acts once.
    const bool repeat = key.repeat != 0;
    switch (code) {
        case SDL_SCANCODE_TAB:
            PointerInput::KeyDown((key.keysym.mod & KMOD_SHIFT) != 0 ? NavKey::BackTab : NavKey::Tab);
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            if (!repeat) PointerInput::KeyDown(NavKey::Enter);
            break;
        case SDL_SCANCODE_SPACE:
            if (!repeat) PointerInput::KeyDown(NavKey::Space);
            break;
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
        case SDL_SCANCODE_BACKSPACE:
            // Goes to the text being typed rather than to navigation, and has no repeat check, so
            // a held key goes on erasing.
            TextInput::Backspace();
            break;
        case SDL_SCANCODE_P:
        case SDL_SCANCODE_PAUSE:
            if (!repeat) PointerInput::KeyDown(NavKey::Pause);
            break;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            if (!repeat) PointerInput::KeyDown(NavKey::Back);
            break;
        default:
            break;
    }
}
}  // namespace

void HandlePointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                PointerInput::MouseMove(MousePixels(event.motion.windowID, event.motion.x, event.motion.y));
            break;
        case SDL_WINDOWEVENT:
            // A window event carries a single sub-type, so at most one of these three tests
            // matches.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) PointerInput::MouseLeave();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::ReportFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::ReportFocus(true);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Some systems report natural scrolling as flipped: undo it so positive means away.
            float steps = static_cast<float>(event.wheel.y);
            // A flipped event with y = -1 is passed on as +1; a normal one with y = 1 stays +1.
            PointerInput::Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
            break;
        }
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            // SDL delivers UTF-8 here, and one event may hold several characters.
            TextInput::Type(event.text.text);
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
