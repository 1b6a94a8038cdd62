#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// Identifies one running routine (0 is "none").
using RoutineId = std::uint64_t;

/// What a suspended routine waits for.
struct RoutineWait {
    /// Task: awaiting a `Task` (the condition reads its done flag); only these waits may also
    /// resume in a frame's task budget (see TaskPool::SetFrameBudget).
    enum class Kind { None, NextFrame, Seconds, RealSeconds, Condition, Task };
    Kind kind = Kind::None;
    /// Frame in which the wait began: nothing resumes in that same frame.
    long long sinceFrame = 0;
    /// Clock value (scaled or real) at which a timed wait ends.
    double until = 0.0;
    /// Checked once per frame for condition waits.
    std::function<bool()> condition;
};

/// A resumable routine: a C++20 coroutine owned by a component and resumed by the world.
///
/// Write it as a function returning Routine that uses co_await on NextFrame, WaitForSeconds,
/// WaitForSecondsRealtime, WaitUntil, WaitWhile or a Task.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

namespace detail {
/// Common part of the built-in waits: record the wait in the routine's promise.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes at the next frame's routine step.
detail::WaitAwaiter NextFrame();
/// Resumes once the given seconds of scaled game time have passed.
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Resumes once the given seconds of real time have passed, whatever the time scale.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
/// Resumes at the first frame after this one in which the condition holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resumes at the first frame after this one in which the condition no longer holds.
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

}  // namespace engine
