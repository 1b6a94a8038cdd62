#pragma once
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// Starts, queries and kills tweens and delayed calls.
///
/// A tween moves a value from its present state (read once, when the tween starts after its
/// delay) to an end value over a duration in float seconds, with quadratic ease-out unless told
/// otherwise, and belongs to a target object: destroying the target kills it, and the target
/// can be asked whether anything tweens it. Tweens step once per frame after the routines;
/// see docs/engine-tween.md for the callback order and what callbacks may do.
class Tweens {
public:
    /// Tweens a float through a getter and a setter (fill amounts, volumes, plain fields).
    static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    /// Tweens a 2-vector through a getter and a setter (texture offsets, sizes).
    static Tween To(Object* target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                    glm::vec2 end, float duration);
    /// Tweens a 3-vector through a getter and a setter.
    static Tween To(Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    glm::vec3 end, float duration);
    /// Tweens a 4-vector or a colour (r, g, b, a) through a getter and a setter.
    static Tween To(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                    glm::vec4 end, float duration);
    /// Tweens only the alpha of a colour; the other channels are read anew at every step.
    static Tween ToAlpha(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                         float end, float duration);

    /// Moves the world position.
    static Tween DOMove(Transform* t, glm::vec3 end, float duration);
    /// Moves the local position.
    static Tween DOLocalMove(Transform* t, glm::vec3 end, float duration);
    /// Moves one axis of the world position; the other axes keep whatever they are given meanwhile.
    static Tween DOMoveX(Transform* t, float end, float duration);
    static Tween DOMoveY(Transform* t, float end, float duration);
    static Tween DOMoveZ(Transform* t, float end, float duration);
    /// Moves one axis of the local position.
    static Tween DOLocalMoveX(Transform* t, float end, float duration);
    static Tween DOLocalMoveY(Transform* t, float end, float duration);
    static Tween DOLocalMoveZ(Transform* t, float end, float duration);
    /// Scales the local scale to a vector or uniformly.
    static Tween DOScale(Transform* t, glm::vec3 end, float duration);
    static Tween DOScale(Transform* t, float end, float duration);
    /// Turns the world rotation to Euler degrees (z, x, y order), the short way round.
    static Tween DORotate(Transform* t, glm::vec3 eulerDegrees, float duration);
    /// Turns the local rotation to Euler degrees, the short way round.
    static Tween DOLocalRotate(Transform* t, glm::vec3 eulerDegrees, float duration);
    /// Shakes the local position and ends exactly where it started (linear unless told otherwise).
    static Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    /// Shakes the local position with a strength per axis.
    static Tween DOShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    /// Calls `fn` after `seconds` of scaled time, or of real time when `realTime` is set.
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);
    /// A delayed call that belongs to a target, so Kill(target) cancels it.
    static Tween DelayedCall(Object* target, float seconds, std::function<void()> fn, bool realTime = false);

    /// Kills every tween and delayed call of the target without completing; returns how many.
    static int Kill(const Object* target);
    /// Kills every tween and delayed call without completing; returns how many.
    static int KillAll();
    /// True when a tween or delayed call of the target is running (or waiting for its delay).
    static bool IsTweening(const Object* target);
    /// Number of running tweens and delayed calls.
    static std::size_t activeCount();

    /// Steps every tween once; the world calls this each frame, tests and benchmarks may too.
    static void Update(float scaledDelta, float unscaledDelta);
};

}  // namespace engine
