#pragma once
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Routine.h"

namespace engine {

namespace detail {
/// Completion state shared between a worker and the main thread.
struct TaskStateBase {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    /// Main-thread callbacks; touched only on the main thread.
    std::vector<std::function<void()>> continuations;
};
template <class T>
struct TaskState : TaskStateBase {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Value> value;
};
}  // namespace detail

/// Pool of worker threads; results come back to the main thread at the start of a frame.
///
/// Where the platform has no threads (a browser page served without cross-origin isolation),
/// the pool is cooperative: jobs queue and the main thread runs them itself, at the start of
/// each frame within the cooperative budget (and in WaitIdle and WaitForFinished), so the same
/// tasks, continuations and routine waits work unchanged, one job at a time.
class TaskPool {
public:
    /// Queues a job on a worker thread (cooperative: for the main thread's next turn).
    static void Enqueue(std::function<void()> job);
    /// Marks a task finished from a worker; its continuations run on the main thread.
    static void Complete(std::shared_ptr<detail::TaskStateBase> state);
    /// Runs main-thread continuations of finished tasks (the world calls this every frame).
    static void RunContinuations();
    /// Blocks until every queued job has run and its continuations are done (tests, shutdown),
    /// or the waits are interrupted.
    static void WaitIdle();
    /// Makes every wait of the main thread on the workers (WaitIdle, WaitForFinished, the loads
    /// that wait) give up within a few milliseconds, now and later: the program is stopping.
    /// Safe to call from a signal handler.
    static void Interrupt();
    static bool interrupted();
    /// Stops the workers by a deadline: jobs not yet started are dropped, running ones get until
    /// the deadline to end. True when every worker has ended; false when some job still runs
    /// (its thread is left to the end of the process, which must not wait for it).
    static bool StopBy(std::chrono::steady_clock::time_point deadline);
    /// Number of worker threads.
    static int workerCount();
    /// Stops the workers (at exit); later jobs start them again.
    static void Shutdown();
    /// With true, every frame starts by waiting until all queued jobs have run (then runs their
    /// continuations), so work started in one frame lands in the next whatever the machine's
    /// speed: headless runs are reproducible frame by frame.
    static void SetWaitEachFrame(bool wait);
    static bool waitEachFrame();
    /// Seconds from the start of each frame within which routines awaiting tasks may resume more
    /// than once: after the routine step the world waits for worker results, runs their
    /// continuations and resumes the routines whose task is done, until no routine awaits a
    /// running task, the pool has nothing left to do or the time is up. 0 (the default) turns
    /// it off: task waits then resume once per frame, as every other wait. The window turns it
    /// on; headless runs keep it off, so their traces stay frame-exact.
    static void SetFrameBudget(double seconds);
    static double frameBudget();
    /// Blocks until a finished task's continuations are due (true), or the pool has no job
    /// queued or running, or the deadline passes (false). Main thread.
    /// Cooperative: also runs queued jobs on the calling thread until one lands or time is up.
    static bool WaitForFinished(std::chrono::steady_clock::time_point deadline);
    /// Turns the cooperative mode on (no worker thread is ever started; jobs run on the main
    /// thread) with the seconds of each frame that queued jobs may take, or off (threads). A
    /// job already started always runs to its end, so one long job makes one long frame.
    /// Switch it before the first job is queued.
    static void SetCooperative(bool cooperative, double secondsPerFrame = 0.0);
    static bool cooperative();
    /// Cooperative: runs queued jobs in order on the calling thread until none is left or the
    /// deadline has passed (at least one when any is queued). The world calls it at the start
    /// of each frame. Returns the number of jobs run; 0 with threads.
    static int RunQueuedJobs(std::chrono::steady_clock::time_point deadline);
    /// The frame's share for RunQueuedJobs (0 with threads).
    static double cooperativeBudget();
};

/// The result of work on a worker thread: awaitable in a routine, or continued with Then.
template <class T>
class Task {
public:
    using State = detail::TaskState<T>;
    Task() = default;
    explicit Task(std::shared_ptr<State> s) : s_(std::move(s)) {}

    bool valid() const { return static_cast<bool>(s_); }
    bool IsDone() const { return s_ && s_->done.load(std::memory_order_acquire); }
    bool failed() const { return IsDone() && s_->error != nullptr; }
    std::exception_ptr error() const { return IsDone() ? s_->error : nullptr; }

    /// The value (rethrows the task's error); only once the task is done.
    decltype(auto) Result() const {
        if (s_->error) std::rethrow_exception(s_->error);
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return *s_->value;
        }
    }

    /// Runs fn on the main thread once the task is done (the next frame at the earliest).
    void Then(std::function<void(const Task&)> fn) const {
        auto self = *this;
        s_->continuations.push_back([self, fn = std::move(fn)] { fn(self); });
        if (IsDone()) TaskPool::Complete(s_);
    }

    // Awaiting inside a routine resumes it on the main thread once the task is done.
    bool await_ready() const { return IsDone(); }
    void await_suspend(Routine::Handle h) const {
        auto s = s_;
        h.promise().wait =
            RoutineWait{RoutineWait::Kind::Task, 0, 0.0, [s] { return s->done.load(std::memory_order_acquire); }};
        h.promise().wait.sinceFrame = -1;
    }
    decltype(auto) await_resume() const { return Result(); }

private:
    std::shared_ptr<State> s_;
};

/// Runs fn on a worker thread and returns its task.
template <class F>
auto RunTask(F fn) -> Task<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    auto state = std::make_shared<detail::TaskState<T>>();
    TaskPool::Enqueue([state, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                fn();
                state->value.emplace();
            } else {
                state->value.emplace(fn());
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done.store(true, std::memory_order_release);
        TaskPool::Complete(state);
    });
    return Task<T>(state);
}

}  // namespace engine
