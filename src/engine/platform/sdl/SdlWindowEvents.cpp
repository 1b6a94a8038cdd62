/*
 * Maps one SDL event to the single action the platform should take, without acting on it or
 * keeping state.
 */
#include "engine/platform/sdl/SdlWindowEvents.h"

#include <SDL.h>

namespace engine::sdl {

WindowAction ClassifyWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowAction::Quit;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowAction::Quit;
            // SDL can send both events for one resize, so the caller may get Resized twice and
            // must be able to handle that.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
                return WindowAction::Resized;
            return WindowAction::None;
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_F11 && event.key.repeat == 0)
                return WindowAction::ToggleFullscreen;
            return WindowAction::None;
        default:
            return WindowAction::None;
    }
}

}  // namespace engine::sdl
