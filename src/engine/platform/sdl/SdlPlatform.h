#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/PacedPlatform.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlTaps.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/ScreenshotSchedule.h"

namespace engine::sdl {

/// The desktop platform: an SDL2 window with OpenGL, its input mapped onto the touch model, the
/// scene drawn at every Present, and frames held to the target rate. Frame durations are measured
/// by the desktop clock (a stall counts as one ordinary frame).
///
/// - Closing the window asks the application to quit (Poll then reports false), so the runner's
///   quit and destroy sequence runs. F11 toggles full screen, and Screen::SetFullScreen
///   switches it at the next Poll; Screen::fullScreen() reports the window's state. The screen
///   size follows the drawable area. Game pads are opened as SDL reports them (see SdlInput).
/// - Frames wait for the display's refresh when vsync works; otherwise (or when the target
///   frame rate is below the refresh rate) they are paced by the clock.
class SdlPlatform : public Platform {
public:
    struct Config {
        SdlWindow::Config window;
        /// Hold frames to the target frame rate (benchmarks turn this and vsync off).
        bool pace = true;
        /// Count every frame as exactly 1/60 s, whatever it really took (the headless clock, for
        /// reproducible windowed runs); frames are then not held to any rate.
        bool fixedClock = false;
    };

    /// Opens the window and the renderer; nullptr with a message naming the fix on failure.
    static std::unique_ptr<SdlPlatform> Create(const Config& config, std::string& error);
    ~SdlPlatform() override;

    /// Writes a PNG of the first frame shown once the real time since start reaches seconds.
    void AddScreenshot(double seconds, std::string path);
    /// Writes a PNG of the given frame (counting from 1) when it is shown.
    void AddScreenshotAtFrame(long long frame, std::string path);

    bool Poll() override;
    double NextFrameDelta() override;
    void Present() override;
    bool headless() const override { return false; }

    /// Draw calls and instances of the last frame shown.
    const FrameStats& lastFrame() const { return renderer_->stats(); }
    SdlWindow& window() { return *window_; }

    std::vector<std::string> failedWrites() const override { return failedWrites_; }

private:
    SdlPlatform() = default;
    void UpdateScreenSize();
    void TakeScreenshots(int width, int height);
    void WatchVsync();
    /// Sleeps until the next deadline of a fixed-rate schedule.
    void HoldToRate(int fps);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    SdlInput input_;
    SdlTaps taps_;
    ScreenshotSchedule screenshots_;
    std::vector<std::string> failedWrites_;
    PacedPlatform clock_;
    bool pace_ = true;
    bool fixedClock_ = false;
    bool padsReady_ = false;
    bool vsyncWorks_ = false;
    int watchedFrames_ = 0;
    int fastFrames_ = 0;
    std::chrono::steady_clock::time_point lastSwap_{};
    std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace engine::sdl
