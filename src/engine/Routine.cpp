/*
 * Builds the awaiters that routines co_await and moves each wait into the routine's promise on
 * suspension, where the code that resumes routines can read it. An exception that escapes a
 * routine is logged here instead of reaching the resumer.
 */
#include "engine/Routine.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // An error inside a routine ends that routine only; the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    // Stamped at suspension, replacing the 0 that the factories below put in.
    wait.sinceFrame = Time::frameCount();
    h.promise().wait = std::move(wait);
}
}  // namespace detail

detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0.0, {}}};
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    // The deadline is fixed when the awaiter is made: at time 10.0, a wait of 2.5 ends at 12.5.
    return {RoutineWait{RoutineWait::Kind::Seconds, 0, Time::timeExact() + seconds, {}}};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, 0, Time::realtimeSinceStartup() + seconds, {}}};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Condition, 0, 0.0, std::move(condition)}};
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    // Negated into a WaitUntil, so both share the Condition kind.
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

}  // namespace engine
