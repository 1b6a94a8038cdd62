#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace engine {
namespace {
std::atomic<bool> g_stop{false};

// After a stop signal, work still running gets this long before the program ends without it;
// the watcher ends the program itself at kSignalGraceSeconds whatever the main thread does.
constexpr double kWorkerGraceSeconds = 0.5;
#ifndef __EMSCRIPTEN__
// A browser page gets no signals: the watcher and its handler are the other platforms'.
constexpr double kSignalGraceSeconds = 0.9;
std::atomic<int> g_signal{0};
sem_t g_signalled;

void OnStopSignal(int signal) {
    g_signal.store(signal);
    Runner::RequestStop();
    ::sem_post(&g_signalled);
}

// Waits for the first stop signal, then gives the main thread its grace to end in order; a
// main thread still busy after it (stuck in some call) is not waited for.
void WatchForStopSignal() {
    while (::sem_wait(&g_signalled) != 0) {
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSignalGraceSeconds));
    static const char kMessage[] = "kestrune: still busy after the stop signal: ending at once\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(128 + g_signal.load());
}
#endif
}  // namespace

void Runner::RequestStop() {
    g_stop.store(true);
    // The frame loop is left from any wait on the workers.
    TaskPool::Interrupt();
}

void Runner::HandleStopSignals() {
#ifndef __EMSCRIPTEN__
    static bool installed = false;
    if (installed) return;
    installed = true;
    ::sem_init(&g_signalled, 0, 0);
    // Without a watcher (no threads to be had) the signals still stop the loop.
    try {
        std::thread(WatchForStopSignal).detach();
    } catch (const std::system_error&) {
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}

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
    if (g_stop.load()) {
        // Stopped from outside (a signal): what the workers still do gets a moment, then the
        // preferences are saved and the program ends without waiting for the rest (a song
        // being hashed, say); files written in the background are replaced whole or not at all.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(kWorkerGraceSeconds));
        const bool ended = TaskPool::StopBy(deadline);
        TaskPool::RunContinuations();
        Prefs::Save();
        if (!ended) Log::Warning("Stopped: ending without waiting for the work still running");
        Trace::Record("app", "quit");
        if (!ended) {
            Trace::Close();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return frames_;
    }
    // What the workers finished still hands its results on, so that chains waiting on them end
    // and let go of what they hold (a library refresh with songs in hand, whose library the
    // cleared world has emptied, starts no further song and ends). A few rounds cover a result
    // that completes another; left waiting, such a chain held itself and leaked at exit.
    for (int round = 0; round < 4; ++round) {
        TaskPool::WaitIdle();
        TaskPool::RunContinuations();
    }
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
