#include "engine/platform/web/WebPlatform.h"

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"
#include "engine/platform/web/WebPage.h"

namespace engine::web {

WebPlatform::WebPlatform(std::unique_ptr<sdl::SdlPlatform> window, Config config)
    : window_(std::move(window)), config_(std::move(config)) {
    WebPage::OnVisibility([this](bool visible) {
        hidden_ = !visible;
        if (visible) return;
        focusHeldLost_ = true;
        frameSinceHidden_ = false;
        Application::ReportFocus(false);
        // The tab may be closed while hidden: what changed is saved now.
        Prefs::SaveIfChanged();
    });
}

WebPlatform::~WebPlatform() {
    WebPage::OnVisibility({});
}

bool WebPlatform::Poll() {
    // The canvas follows the page (SDL follows the device pixel ratio itself).
    const int width = WebPage::PageWidth();
    const int height = WebPage::PageHeight();
    if (width != pageWidth_ || height != pageHeight_) {
        if (pageWidth_ > 0) window_->window().Resize(width, height);
        pageWidth_ = width;
        pageHeight_ = height;
    }
    const bool going = window_->Poll();
    // SDL's own focus events may report the page focused again: a hidden tab stays unfocused
    // until a frame has seen it so.
    if (focusHeldLost_) {
        if (!hidden_ && frameSinceHidden_) {
            focusHeldLost_ = false;
            Application::ReportFocus(true);
        } else {
            Application::ReportFocus(false);
        }
    }
    return going;
}

void WebPlatform::Present() {
    window_->Present();
    if (focusHeldLost_) frameSinceHidden_ = true;
    Prefs::SaveIfChanged();
    if (const std::string& scene = Scenes::activeName(); scene != scene_) {
        const bool wasRunning = scene_ == config_.runScene;
        scene_ = scene;
        if ((scene_ == config_.runScene) != wasRunning) WebPage::SetRunning(scene_ == config_.runScene);
        WebPage::ShowMusicFolderControl(scene_ == config_.listScene);
    }
}

}  // namespace engine::web
