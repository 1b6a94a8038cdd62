#pragma once
#include <memory>
#include <string>

#include "engine/platform/sdl/GlProfile.h"

struct SDL_Window;

namespace engine::sdl {

/// The game's window with its OpenGL 3.3 core or OpenGL ES 3.0 context.
class SdlWindow {
public:
    struct Config {
        /// Size in screen points; zero picks a portrait 9:16 window at 85% of the display height.
        int width = 0;
        int height = 0;
        /// Wait for the display's refresh when showing a frame.
        bool vsync = true;
        /// The kind of context asked for.
        GlProfile profile = GlProfile::Core;
        std::string title = "Kestrune";
    };

    /// What a windowed run says when there is no display to open a window on.
    static constexpr const char* kNoDisplay =
        "no display available: run with --headless, or start it on a desktop/X server";

    /// Opens the window and makes its context current; nullptr with a message naming the fix
    /// when there is no display or no context of the profile asked for.
    static std::unique_ptr<SdlWindow> Open(const Config& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Size of the drawable area in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    /// Switches between a window and the desktop-sized full screen.
    void ToggleFullscreen();
    /// Shows the desktop-sized full screen or a window; false (with a warning) when the
    /// system refuses, and the window stays as it was.
    bool SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// Gives the window another size in screen points (a page's canvas follows the page).
    void Resize(int width, int height);
    /// Shows the frame drawn since the last call.
    void Swap();
    /// True when the driver accepted waiting for the display's refresh.
    bool vsync() const { return vsync_; }
    /// The display's refresh rate in Hz (60 when unknown).
    int refreshRate() const;
    /// The kind of context the window has.
    GlProfile profile() const { return profile_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    GlProfile profile_ = GlProfile::Core;
};

}  // namespace engine::sdl
