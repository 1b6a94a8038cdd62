#pragma once

namespace engine {

/// Size of the screen (the window's drawable area) in pixels.
///
/// The platform sets it when its window opens or changes size; a headless run keeps the
/// portrait default 540 × 960. Clearing the world restores the default.
class Screen {
public:
    /// Width of the headless screen.
    static constexpr int DefaultWidth = 540;
    /// Height of the headless screen.
    static constexpr int DefaultHeight = 960;

    /// Width in pixels.
    static int width();
    /// Height in pixels.
    static int height();
    /// Sets the size; a size below one pixel is refused with a warning.
    static void SetSize(int width, int height);

    /// True when the game shows full screen: the last request, or what the window reported
    /// since (a window that cannot switch, or a key that toggled it). False at start and after
    /// clearing the world.
    static bool fullScreen();
    /// Asks for full screen or a window. The windowed platform switches at its next event poll;
    /// a headless run only records the wish.
    static void SetFullScreen(bool on);
    /// For the platform: takes the request made since the last call, if any.
    static bool TakeFullScreenRequest(bool& on);
    /// For the platform: the state the window is really in.
    static void ReportFullScreen(bool on);
};

}  // namespace engine
