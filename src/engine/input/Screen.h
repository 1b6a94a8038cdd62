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
};

}  // namespace engine
