#pragma once

union SDL_Event;

namespace engine::sdl {

/// What a window event asks of the platform.
enum class WindowAction {
    /// Not a window matter (input events go on to the touch mapping).
    None,
    /// The window was closed or the session asked the program to end.
    Quit,
    /// F11 was pressed (key repeats excluded).
    ToggleFullscreen,
    /// The drawable area changed size.
    Resized,
};

/// Sorts an event: closing, full-screen toggling and resizing are the window's; the rest is not.
WindowAction ClassifyWindowEvent(const SDL_Event& event);

}  // namespace engine::sdl
