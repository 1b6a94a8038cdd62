#pragma once

union SDL_Event;

namespace engine::sdl {

/// Feeds the pointer hook from SDL events: the mouse's hover position (the real mouse only, not
/// touches that SDL mirrors as a mouse), leaving the window, the wheel and the navigation keys.
/// The same events still reach the touch mapping; nothing is consumed.
void HandlePointerEvent(const SDL_Event& event);

}  // namespace engine::sdl
