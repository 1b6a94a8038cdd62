#include "engine/platform/desktop/UrlOpener.h"

#include <cstring>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

extern char** environ;

namespace engine::desktop {

void OpenWithDesktopHandler(const std::string& url) {
    // Children are reaped by the system: the game does not wait for the browser.
    static bool reaping = [] {
        struct sigaction sa {};
        sa.sa_handler = SIG_DFL;
        sa.sa_flags = SA_NOCLDWAIT;
        sigaction(SIGCHLD, &sa, nullptr);
        return true;
    }();
    (void)reaping;
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) Log::Error("Couldn't open '" + url + "': " + std::strerror(rc));
}

}  // namespace engine::desktop
