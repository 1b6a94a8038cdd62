/*
 * Ties the window, renderer and input together and paces the frames. Create opens the window
 * before the renderer, which needs its GL context, and the destructor goes the other way. Poll
 * drains the events, NextFrameDelta gives the time step, and Present draws, takes due screenshots,
 * swaps and, if pacing is on, may wait. vsyncWorks_ links the pacing steps: once WatchVsync clears
 * it, Present calls HoldToRate on every paced frame.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/platform/sdl/SdlPointerEvents.h"
#include "engine/platform/sdl/SdlWindowEvents.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiDrawList.h"

namespace engine::sdl {
namespace {
// Frames watched after start-up to tell whether waiting for the refresh really happens.
constexpr int kWarmUpFrames = 5;
constexpr int kWatchFrames = 60;
}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const Config& config, std::string& error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->window_ = SdlWindow::Open(config.window, error);
    // An early return destroys the half-built object, so the destructor has to cope with a missing
    // window or renderer and with pads that never started.
    if (!p->window_) return nullptr;
    p->renderer_ = std::make_unique<GlRenderer>();
    if (!p->renderer_->Init(config.window.profile, error)) {
        error = "the OpenGL renderer cannot start (" + error + "): " + GlProfileFix(config.window.profile);
        return nullptr;
    }
    // Game pads are optional: without the subsystem the game plays with keys, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        p->padsReady_ = true;
    } else {
        Log::Warning(std::string("Game pads are not available: ") + SDL_GetError());
    }
    // A desktop keyboard types into whichever field reads text, so its text input stays on; a
    // device whose keyboard is on the screen shows it only while a field wants text.
    TextInput::SetPlatformHook([](bool wanted) {
        if (wanted)
            SDL_StartTextInput();
        else if (SDL_HasScreenKeyboardSupport())
            SDL_StopTextInput();
    });
    if (!SDL_HasScreenKeyboardSupport()) SDL_StartTextInput();
    p->fixedClock_ = config.fixedClock;
    // With the fixed clock a frame counts as 1/60 s however long it takes, so frames are not held
    // to real time.
    p->pace_ = config.pace && !config.fixedClock;
    p->vsyncWorks_ = p->window_->vsync();
    p->UpdateScreenSize();
    return p;
}

SdlPlatform::~SdlPlatform() {
    TextInput::SetPlatformHook({});
    screenshots_.ReportMissed(Time::platformTime(), Time::frameCount());
    // GL objects go before the context that owns them.
    renderer_.reset();
    // Closed by hand because input_ is destroyed only after this body, when the subsystem its pads
    // belong to has already been shut down.
    if (padsReady_) {
        input_.pads().CloseAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    window_.reset();
}

void SdlPlatform::AddScreenshot(double seconds, std::string path) {
    screenshots_.Add(seconds, std::move(path));
}

void SdlPlatform::AddScreenshotAtFrame(long long frame, std::string path) {
    screenshots_.AddAtFrame(frame, std::move(path));
}

void SdlPlatform::UpdateScreenSize() {
    Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
}

bool SdlPlatform::Poll() {
    bool quit = false;
    SDL_Event event;
    taps_.BeginBatch();
    while (SDL_PollEvent(&event)) {
        taps_.Handle(event);
        HandlePointerEvent(event);
        switch (ClassifyWindowEvent(event)) {
            case WindowAction::Quit:
                quit = true;
                break;
            case WindowAction::ToggleFullscreen:
                window_->ToggleFullscreen();
                Screen::ReportFullScreen(window_->fullscreen());
                break;
            case WindowAction::Resized:
                UpdateScreenSize();
                break;
            case WindowAction::None:
                input_.Handle(event);
                break;
        }
    }
    // Full screen asked for by the game (its settings), applied between frames.
    if (bool on = false; Screen::TakeFullScreenRequest(on)) {
        // What is reported below is read back from the window, so a change that did not happen is
        // not announced as done.
        if (window_->SetFullscreen(on)) UpdateScreenSize();
        Screen::ReportFullScreen(window_->fullscreen());
    }
    if (quit) Application::Quit();
    return !quit;
}

double SdlPlatform::NextFrameDelta() {
    if (fixedClock_) return 1.0 / 60.0;
    return clock_.NextFrameDelta();
}

void SdlPlatform::Present() {
    const int width = window_->drawableWidth();
    const int height = window_->drawableHeight();
    // A window without area has nothing to draw into, and a height of 0 would be a divisor in the
    // aspect ratio; the swap and the pacing still run.
    if (width > 0 && height > 0) {
        RenderQueue queue = RenderQueue::Collect(static_cast<float>(width) / static_cast<float>(height));
        std::vector<UiDraw> overlay = UiMeshes::Collect();
        renderer_->Draw(queue, width, height, UiMeshes::TakeSceneDraws(overlay));
        renderer_->DrawUi(overlay, width, height);
        // Pixels are read before the swap, after which OpenGL leaves the back buffer's contents
        // undefined.
        TakeScreenshots(width, height);
    }
    window_->Swap();
    if (!pace_) return;
    WatchVsync();
    const int target = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    // At 60 Hz the limit is 54: a target of 60 is left to the display's own wait, while a target
    // of 30 is held by the clock.
    const bool slowerThanDisplay = target < window_->refreshRate() * 9 / 10;
    if (!vsyncWorks_ || slowerThanDisplay) HoldToRate(target);
}

void SdlPlatform::HoldToRate(int fps) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = Clock::now();
    // Deadlines follow one another, so a frame that ran late is made up by the next ones; a
    // run far behind (a stall) starts a new schedule instead of racing to catch up.
    deadline_ += period;
    // At 50 fps a period is 20 ms. With the last deadline at 100 ms, a frame at 130 gets deadline
    // 120 and does not sleep, and the next aims at 140; a frame at 150 is past 120 + 20, so the
    // schedule restarts at 150.
    if (now > deadline_ + period) deadline_ = now;
    std::this_thread::sleep_until(deadline_);
}

void SdlPlatform::WatchVsync() {
    auto now = std::chrono::steady_clock::now();
    auto previous = lastSwap_;
    lastSwap_ = now;
    if (!vsyncWorks_ || watchedFrames_ >= kWarmUpFrames + kWatchFrames) return;
    if (++watchedFrames_ <= kWarmUpFrames) return;
    double interval = std::chrono::duration<double>(now - previous).count();
    // Less than half a refresh, about 8.3 ms at 60 Hz, is too short for a swap that waited.
    if (interval < 0.5 / window_->refreshRate()) ++fastFrames_;
    // Decided once, on the 65th watched frame: more than 40 of the 60 timed ones must be fast, so
    // a few odd intervals do not switch the pacing.
    if (watchedFrames_ == kWarmUpFrames + kWatchFrames && fastFrames_ > kWatchFrames * 2 / 3) {
        vsyncWorks_ = false;
        Log::Info("Showing a frame does not wait for the display here; frames are paced by the clock");
    }
}

void SdlPlatform::TakeScreenshots(int width, int height) {
    std::vector<std::string> due = screenshots_.TakeDue(Time::platformTime(), Time::frameCount());
    if (due.empty()) return;
    // One read-back serves every screenshot due on this frame, and a frame with none has returned
    // before this costly step.
    std::vector<std::uint8_t> pixels = renderer_->ReadPixels(width, height);
    for (const std::string& path : due) {
        std::string why;
        if (WritePng(path, width, height, pixels, &why)) {
            Log::Info("Screenshot written to '" + path + "'");
        } else {
            Log::Error("Screenshot '" + path + "' not written: " + why);
            failedWrites_.push_back("the screenshot '" + path + "' could not be written: " + why);
        }
    }
}

}  // namespace engine::sdl
