/*
 * Checks that an address is a web address and hands it to xdg-open as a separate process.
 * OpenWithDesktopHandler runs the check itself, so callers need not do so first, and it reports
 * failures only in the log.
 */
#include "engine/platform/desktop/UrlOpener.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

extern char** environ;

namespace engine::desktop {

bool IsOpenableAddress(const std::string& url, std::string& reason) {
    // Without a colon the scheme stays empty and is refused below, so the later index sums never
    // start from npos.
    size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme != "https" && scheme != "http") {
        reason = colon == std::string::npos ? "it has no scheme; only https: and http: addresses are opened"
                                            : "its scheme is not https: or http:, the only ones opened";
        return false;
    }
    if (url.compare(colon + 1, 2, "//") != 0 || url.size() <= colon + 3 || url[colon + 3] == '/') {
        reason = "it names no host";
        return false;
    }
    // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char ch : url) {
        if (ch <= 0x20 || ch == 0x7f) {
            reason = "it holds a space or a control character";
            return false;
        }
    }
    return true;
}

void OpenWithDesktopHandler(const std::string& url) {
    std::string reason;
    if (!IsOpenableAddress(url, reason)) {
        Log::Error("Refusing to open '" + url + "': " + reason);
        return;
    }
    // Children are reaped by the system: the game does not wait for the browser.
    static bool reaping = [] {
        struct sigaction sa {};
        sa.sa_handler = SIG_DFL;
        // Applies to the whole process: ended children leave no status for a later wait call to
        // collect.
        sa.sa_flags = SA_NOCLDWAIT;
        sigaction(SIGCHLD, &sa, nullptr);
        return true;
    }();
    (void)reaping;
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) Log::Error("Couldn't open '" + url + "': " + std::strerror(rc));
}

}  // namespace engine::desktop
