#pragma once
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine::web {

/// The browser page's frames: the SDL canvas, which follows the page's size (and, through SDL,
/// its device pixel ratio),
/// plus what a page needs beyond a desktop window:
/// - a hidden tab counts as a lost focus for at least one frame, so a run pauses (a hidden tab
///   gets no frames, so the loss is held until one has run);
/// - changed preferences are saved after every frame (a closed tab never quits);
/// - entering the run scene asks for full screen and a screen kept awake, leaving it lets the
///   screen sleep; the page's music folder control shows only on the song list's scene.
class WebPlatform : public Platform {
public:
    struct Config {
        std::string runScene;
        std::string listScene;
    };
    WebPlatform(std::unique_ptr<sdl::SdlPlatform> window, Config config);
    ~WebPlatform() override;

    bool Poll() override;
    double NextFrameDelta() override { return window_->NextFrameDelta(); }
    void Present() override;
    bool headless() const override { return false; }
    sdl::SdlPlatform& window() { return *window_; }

private:
    std::unique_ptr<sdl::SdlPlatform> window_;
    Config config_;
    std::string scene_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    bool hidden_ = false;
    bool focusHeldLost_ = false;
    bool frameSinceHidden_ = false;
};

}  // namespace engine::web
