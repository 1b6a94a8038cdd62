/*
 * Bridges C++ and the page's JavaScript in both directions. Outgoing calls pass through small
 * EM_JS functions to Module.kestrune or the browser window; incoming reports arrive at the
 * exported C functions at the end, which forward them to the one handler stored for each kind.
 * DriveFrames hands the program's frame loop over to the browser.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine::web {
namespace {
// Every call goes to the page's `Module.kestrune` (src/entry/web/page/pre.js), which exists
// before main() runs.
EM_JS(void, JsSaveStorage, (), { Module.kestrune.saveStorage(); });
EM_JS(void, JsOpenAddress, (const char* url), { Module.kestrune.openAddress(UTF8ToString(url)); });
// Flags cross as int, and !! turns them back into a JavaScript boolean.
EM_JS(void, JsSetRunning, (int running), { Module.kestrune.setRunning(!!running); });
EM_JS(void, JsShowMusicFolderControl, (int shown), { Module.kestrune.showMusicFolderControl(!!shown); });
EM_JS(void, JsChooseMusicFolder, (), { Module.kestrune.chooseMusicFolder(); });
EM_JS(int, JsPageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, JsPageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });
// Returns memory from the C heap that the caller must free. The size counts UTF-8 bytes plus the
// closing zero: "?a=1" takes 5.
EM_JS(char*, JsQuery, (), {
    var text = window.location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The static is built on first use, so it is ready whenever a handler is set or a report arrives.
// It starts empty, and setting a handler replaces the previous one.
std::function<void(bool)>& VisibilityHandler() {
    static std::function<void(bool)> handler;
    return handler;
}
std::function<void()>& ChosenHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void WebPage::SaveStorage() {
    JsSaveStorage();
}
void WebPage::OpenAddress(const std::string& url) {
    JsOpenAddress(url.c_str());
}
void WebPage::SetRunning(bool running) {
    JsSetRunning(running ? 1 : 0);
}
void WebPage::ShowMusicFolderControl(bool shown) {
    JsShowMusicFolderControl(shown ? 1 : 0);
}
void WebPage::ChooseMusicFolder() {
    JsChooseMusicFolder();
}
int WebPage::PageWidth() {
    return JsPageWidth();
}
int WebPage::PageHeight() {
    return JsPageHeight();
}

std::string WebPage::Query() {
    char* text = JsQuery();
    std::string query = text ? text : "";
    // Releases the buffer that JsQuery allocated, after its text has been copied.
    std::free(text);
    return query;
}

void WebPage::DriveFrames(std::function<bool()> frame, std::function<void()> finish) {
    struct Driven {
        std::function<bool()> frame;
        std::function<void()> finish;
    };
    // Lives while the page runs frames.
    auto* driven = new Driven{std::move(frame), std::move(finish)};
    // A rate of 0 means the browser's animation frames, and the last 0 makes the call return
    // instead of never coming back. The caller's stack may be gone when frames run, hence the heap
    // object.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* d = static_cast<Driven*>(arg);
            if (d->frame()) return;
            // Cancelled before finish runs, so no further frame can reach driven after it is
            // deleted.
            emscripten_cancel_main_loop();
            d->finish();
            delete d;
        },
        driven, 0, 0);
}

void WebPage::OnVisibility(std::function<void(bool)> handler) {
    VisibilityHandler() = std::move(handler);
}
void WebPage::OnMusicFolderChosen(std::function<void()> handler) {
    ChosenHandler() = std::move(handler);
}

}  // namespace engine::web

// Called by the page.
extern "C" {
// C linkage and EMSCRIPTEN_KEEPALIVE keep the function exported under a plain name, though no C++
// code calls it. A report without a handler is dropped, not kept for later.
EMSCRIPTEN_KEEPALIVE void kestrune_web_visibility(int visible) {
    if (auto& handler = engine::web::VisibilityHandler()) handler(visible != 0);
}
EMSCRIPTEN_KEEPALIVE void kestrune_web_music_folder_chosen() {
    if (auto& handler = engine::web::ChosenHandler()) handler();
}
}
