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

long long Runner::FramesOfSeconds(double seconds) {
    const double frames = seconds * 60.0;
    // 2^63: the first count a long long cannot hold (the comparison is false for NaN too).
    constexpr double kTooMany = 9223372036854775808.0;
    if (!(frames >= 0.5 && frames < kTooMany)) return 0;
    return std::llround(frames);
}

long long Runner::Run(Platform& platform, const Limits& limits) {
    long long frames = 0;
    // In headless runs, seconds are counted in whole fixed frames so that --seconds 3 is 180.
    const long long secondsLimit = platform.headless() ? FramesOfSeconds(limits.seconds) : 0;
    World& world = World::Get();
    while (!g_stop.load()) {
        if (!platform.Poll()) break;
        world.Frame(platform.NextFrameDelta());
        platform.Present();
        ++frames;
        if (Application::quitRequested()) break;
        if (limits.frames > 0 && frames >= limits.frames) break;
        if (secondsLimit > 0 && frames >= secondsLimit) break;
        if (!platform.headless() && limits.seconds > 0.0 && Time::platformTime() >= limits.seconds) break;
    }
    world.NotifyQuit();
    world.Clear();
    TaskPool::WaitIdle();
    // Ended workers release what libraries kept per thread for them.
    TaskPool::Shutdown();
    Prefs::Save();
    Trace::Record("app", "quit");
    return frames;
}

}  // namespace engine
