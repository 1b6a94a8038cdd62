/*
 * Keeps the application-wide settings in a single static AppState that the static functions read
 * and write. OpenURL does more: it traces the address, checks its form and hands it to the
 * installed opener. Reset returns the state to its defaults but keeps that opener.
 */
#include "engine/Application.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {
namespace {
struct AppState {
    RuntimePlatform platform = RuntimePlatform::Headless;
    std::string dataPath;
    int targetFrameRate = -1;
    bool quit = false;
    bool focused = true;
    std::function<void(const std::string&)> opener;
};
AppState& A() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static AppState s;
    return s;
}

// An address must start with a scheme ("https:", "market:") so that it can never be taken
// for an option of the opener program.
bool LooksLikeAddress(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // The cast matters: std::isalpha is undefined for negative char values. A leading '-' or digit
    // is refused here.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char ch = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(ch) && ch != '+' && ch != '-' && ch != '.') return false;
    }
    // Covers the whole text, not just the scheme: a line break after the colon is refused too,
    // while bytes from 0x80 up pass.
    for (unsigned char ch : url)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}
}  // namespace

RuntimePlatform Application::platform() { return A().platform; }
void Application::SetPlatform(RuntimePlatform platform) { A().platform = platform; }
bool Application::isMobilePlatform() {
    return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() { return false; }
bool Application::deliversTouches() { return true; }

const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::SetPersistentDataPath(const std::string& path) { A().dataPath = path; }

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }

void Application::OpenURL(const std::string& url) {
    // Recorded before the check, so refused addresses appear in the trace as well.
    Trace::Record("url", url, nlohmann::json::array({url}));
    if (!LooksLikeAddress(url)) {
        Log::Error("Refusing to open '" + url + "': not a web address");
        return;
    }
    if (A().opener) A().opener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { A().opener = std::move(opener); }

void Application::Quit() { A().quit = true; }
bool Application::quitRequested() { return A().quit; }

void Application::ReportFocus(bool focused) { A().focused = focused; }
bool Application::isFocused() { return A().focused; }

void Application::Reset() {
    // Copied out first because the assignment below clears it along with the rest.
    auto opener = A().opener;
    A() = AppState{};
    A().opener = opener;
}

}  // namespace engine
