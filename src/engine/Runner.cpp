/*
 * Runs the frame loop until a stop request, a quit or a limit, then always goes through the same
 * shutdown steps. Each turn polls events, advances the world, presents and counts the frame; a
 * false Poll ends the loop before that frame runs.
 */
#include <atomic>
#include <cmath>

#include "engine/Application.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace engine {
namespace {
std::atomic<bool> g_stop{false};
}

void Runner::RequestStop() { g_stop.store(true); }

long long Runner::Run(Platform& platform, const Limits& limits) {
    long long frames = 0;
    // In headless runs, seconds are counted in whole fixed frames so that --seconds 3 is 180.
    long long frameLimit = limits.frames;
    if (limits.seconds > 0.0 && platform.headless()) {
        long long bySeconds = static_cast<long long>(std::llround(limits.seconds * 60.0));
        // With both limits set the smaller wins: 100 frames and 3 seconds (180 frames) stop at
        // 100.
        frameLimit = frameLimit > 0 ? std::min(frameLimit, bySeconds) : bySeconds;
    }
    World& world = World::Get();
    while (!g_stop.load()) {
        if (!platform.Poll()) break;
        world.Frame(platform.NextFrameDelta());
        platform.Present();
        ++frames;
        if (Application::quitRequested()) break;
        if (frameLimit > 0 && frames >= frameLimit) break;
        if (!platform.headless() && limits.seconds > 0.0 && Time::platformTime() >= limits.seconds) break;
    }
    world.NotifyQuit();
    world.Clear();
    TaskPool::WaitIdle();
    // Ended workers release what libraries kept per thread for them.
    TaskPool::Shutdown();
    // Saved after the quit calls and the workers' end, so preferences they set still reach the
    // file.
    Prefs::Save();
    Trace::Record("app", "quit");
    return frames;
}

}  // namespace engine
