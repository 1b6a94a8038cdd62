#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

/// How a tween with several loops plays each loop after the first.
enum class LoopType {
    /// Every loop jumps back to the start value and plays forward again.
    Restart,
    /// Loops alternate forward and backward, so an even count ends on the start value.
    Yoyo,
};

/// A handle to a running tween or delayed call.
///
/// Cheap to copy; every call on a handle whose tween has ended (completed or killed) does nothing,
/// so a stored handle can be killed again safely. A default handle refers to no tween.
class Tween {
public:
    /// A handle to no tween.
    Tween() = default;

    /// Sets the easing curve (the default is quadratic ease-out).
    Tween SetEase(Ease ease) const;
    /// Waits this many seconds (on the tween's own clock) before starting.
    Tween SetDelay(float seconds) const;
    /// Plays the tween `loops` times (-1 for ever), restarting or alternating direction.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Runs on unscaled real time when true, on scaled game time (the default) when false.
    Tween SetUpdate(bool realTime) const;
    /// Called once, when the delay has passed, before the first step.
    Tween OnStart(std::function<void()> fn) const;
    /// Called after each step.
    Tween OnUpdate(std::function<void()> fn) const;
    /// Called once, after the last step of the last loop.
    Tween OnComplete(std::function<void()> fn) const;

    /// Ends the tween. Without `complete` the value stays where it is and no callback runs;
    /// with it the value jumps to its final state and the completion callback runs.
    void Kill(bool complete = false) const;
    /// True while the tween has neither completed nor been killed (its delay counts as running).
    bool IsActive() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    Tween(std::uint32_t id, std::uint32_t generation) : id_(id), generation_(generation) {}
    // Slot number plus one, so that 0 means "no tween".
    std::uint32_t id_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
