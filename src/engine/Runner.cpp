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

FrameLoop::FrameLoop(Platform& platform, const Runner::Limits& limits)
    : platform_(platform), limits_(limits), frameLimit_(limits.frames) {
    // In headless runs, seconds are counted in whole fixed frames so that --seconds 3 is 180.
    if (limits.seconds > 0.0 && platform.headless()) {
        long long bySeconds = static_cast<long long>(std::llround(limits.seconds * 60.0));
        frameLimit_ = frameLimit_ > 0 ? std::min(frameLimit_, bySeconds) : bySeconds;
    }
}

bool FrameLoop::Step() {
    if (ended_ || g_stop.load() || !platform_.Poll()) {
        ended_ = true;
        return false;
    }
    World::Get().Frame(platform_.NextFrameDelta());
    platform_.Present();
    ++frames_;
    ended_ = Application::quitRequested() || (frameLimit_ > 0 && frames_ >= frameLimit_) ||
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
