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

FrameLoop::FrameLoop(Platform& platform, const Runner::Limits& limits)
    : platform_(platform),
      limits_(limits),
      // In headless runs, seconds are counted in whole fixed frames so that --seconds 3 is 180.
      secondsLimit_(platform.headless() ? Runner::FramesOfSeconds(limits.seconds) : 0) {}

bool FrameLoop::Step() {
    if (ended_ || g_stop.load() || !platform_.Poll()) {
        ended_ = true;
        return false;
    }
    World::Get().Frame(platform_.NextFrameDelta());
    platform_.Present();
    ++frames_;
    ended_ = Application::quitRequested() || (limits_.frames > 0 && frames_ >= limits_.frames) ||
             (secondsLimit_ > 0 && frames_ >= secondsLimit_) ||
             (!platform_.headless() && limits_.seconds > 0.0 && Time::platformTime() >= limits_.seconds);
    return !ended_;
}

long long FrameLoop::Finish() {
    if (finished_) return frames_;
    finished_ = true;
    World& world = World::Get();
    world.NotifyQuit();
    world.Clear();
    TaskPool::WaitIdle();
    // Ended workers release what libraries kept per thread for them.
    TaskPool::Shutdown();
    Prefs::Save();
    Trace::Record("app", "quit");
    return frames_;
}

long long Runner::Run(Platform& platform, const Limits& limits) {
    FrameLoop loop(platform, limits);
    while (loop.Step()) {
    }
    return loop.Finish();
}

}  // namespace engine
