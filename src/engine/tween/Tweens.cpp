/*
 * Starts tweens and delayed calls, and forwards queries and kills to the one TweenManager. A
 * starter rejects a missing transform or function with a logged error and an empty handle;
 * otherwise it takes a slot, fills in the end value or action, and returns the handle. The start
 * value is not read here but when the tween starts, so whatever the object holds at that moment
 * counts.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValues.h"

namespace engine {
namespace {
// The first use creates the manager, which hooks itself into the world's frame.
TweenManager& M() {
    return TweenManager::Get();
}

// The target only ties the tween to an object's life and lets Kill and IsTweening find it. With a
// null target the tween runs until it ends or is killed by handle or KillAll.
template <class T>
Tween ValueTween(Object* target, std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration,
                 TweenKind kind = TweenKind::Value) {
    // Checked before Create, so a rejected tween takes no slot and an empty function is never
    // called during a step.
    if (!getter || !setter) {
        Log::Error("Tweens: a value tween needs both a getter and a setter; nothing is tweened");
        return {};
    }
    Tween handle;
    // Create only lists the slot; its first step comes with a later update, so the fields below
    // are set in time.
    TweenSlot& s = M().Create(target, kind, duration, handle);
    s.access.template emplace<TweenAccessor<T>>(TweenAccessor<T>{std::move(getter), std::move(setter)});
    s.to = ToVec4(end);
    return handle;
}

// `what` is used only in the error message. The transform doubles as the target, so destroying it
// ends the tween.
Tween TransformTween(const char* what, Transform* t, TweenKind kind, const glm::vec4& end, float duration,
                     std::uint8_t axis = 0) {
    if (!t) {
        Log::Error(std::string("Tweens: ") + what + " needs a transform; nothing is tweened");
        return {};
    }
    Tween handle;
    TweenSlot& s = M().Create(t, kind, duration, handle);
    s.to = end;
    s.axis = axis;
    return handle;
}
}  // namespace

// The overloads differ only in value type, which decides the accessor stored and so the branch
// ReadAccessor and WriteAccessor take.
Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return ValueTween<float>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                 glm::vec2 end, float duration) {
    return ValueTween<glm::vec2>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                 glm::vec3 end, float duration) {
    return ValueTween<glm::vec3>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                 glm::vec4 end, float duration) {
    return ValueTween<glm::vec4>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::ToAlpha(Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                      float end, float duration) {
    // The alpha end sits in x like every single value; the start is read from the colour's a.
    return ValueTween<glm::vec4>(target, std::move(getter), std::move(setter), glm::vec4(end, 0.0f, 0.0f, 0.0f),
                                 duration, TweenKind::Alpha);
}

Tween Tweens::DOMove(Transform* t, glm::vec3 end, float duration) {
    return TransformTween("DOMove", t, TweenKind::Position, ToVec4(end), duration);
}

Tween Tweens::DOLocalMove(Transform* t, glm::vec3 end, float duration) {
    return TransformTween("DOLocalMove", t, TweenKind::LocalPosition, ToVec4(end), duration);
}

Tween Tweens::DOMoveX(Transform* t, float end, float duration) {
    return TransformTween("DOMoveX", t, TweenKind::PositionAxis, ToVec4(end), duration, 0);
}

// The end sits in x whatever the axis: DOMoveY to 5 stores (5, 0, 0, 0) with axis 1, and
// ApplyProgress writes the blended x into component 1.
Tween Tweens::DOMoveY(Transform* t, float end, float duration) {
    return TransformTween("DOMoveY", t, TweenKind::PositionAxis, ToVec4(end), duration, 1);
}

Tween Tweens::DOMoveZ(Transform* t, float end, float duration) {
    return TransformTween("DOMoveZ", t, TweenKind::PositionAxis, ToVec4(end), duration, 2);
}

Tween Tweens::DOLocalMoveX(Transform* t, float end, float duration) {
    return TransformTween("DOLocalMoveX", t, TweenKind::LocalPositionAxis, ToVec4(end), duration, 0);
}

Tween Tweens::DOLocalMoveY(Transform* t, float end, float duration) {
    return TransformTween("DOLocalMoveY", t, TweenKind::LocalPositionAxis, ToVec4(end), duration, 1);
}

Tween Tweens::DOLocalMoveZ(Transform* t, float end, float duration) {
    return TransformTween("DOLocalMoveZ", t, TweenKind::LocalPositionAxis, ToVec4(end), duration, 2);
}

Tween Tweens::DOScale(Transform* t, glm::vec3 end, float duration) {
    return TransformTween("DOScale", t, TweenKind::LocalScale, ToVec4(end), duration);
}

Tween Tweens::DOScale(Transform* t, float end, float duration) {
    return DOScale(t, glm::vec3(end), duration);
}

// The angles are an absolute end rotation, not an amount to add. As a quaternion it is reached the
// short way: from no rotation, 270 degrees about one axis turns 90 degrees backward, and 360 shows
// no motion.
Tween Tweens::DORotate(Transform* t, glm::vec3 eulerDegrees, float duration) {
    return TransformTween("DORotate", t, TweenKind::Rotation, ToVec4(Transform::EulerToQuat(eulerDegrees)), duration);
}

Tween Tweens::DOLocalRotate(Transform* t, glm::vec3 eulerDegrees, float duration) {
    return TransformTween("DOLocalRotate", t, TweenKind::LocalRotation, ToVec4(Transform::EulerToQuat(eulerDegrees)),
                          duration);
}

Tween Tweens::DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween Tweens::DOShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
    // The zero end is never used, because a shake moves around its start position.
    Tween handle = TransformTween("DOShakePosition", t, TweenKind::ShakeLocalPosition, glm::vec4(0.0f), duration);
    // With a null transform the handle is empty, Find returns nullptr and the settings are
    // skipped.
    if (TweenSlot* s = M().Find(handle)) {
        s->shakeSettings = ShakeSettings{strength, vibrato, randomness, snapping, fadeOut};
        // The path already spreads the motion over time; an ease would bunch it up.
        s->ease = Ease::Linear;
    }
    return handle;
}

// Without a target no object's destruction can cancel the call; only its handle or KillAll can.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
    return DelayedCall(nullptr, seconds, std::move(fn), realTime);
}

// The wait is the tween's duration, not its delay, so loops lengthen it: 2 seconds with 3 loops
// runs the function once, after 6 seconds. Create turns a negative or NaN wait into 0, which fires
// on the next update that steps it.
Tween Tweens::DelayedCall(Object* target, float seconds, std::function<void()> fn, bool realTime) {
    if (!fn) {
        Log::Error("Tweens: a delayed call needs a function; nothing is scheduled");
        return {};
    }
    Tween handle;
    TweenSlot& s = M().Create(target, TweenKind::Call, seconds, handle);
    // The call is the completion of a valueless tween of that length.
    s.onComplete = std::move(fn);
    s.realTime = realTime;
    return handle;
}

// Completion callbacks do not run, so pending delayed calls of the target are dropped. A null
// target returns 0 and leaves targetless tweens running.
int Tweens::Kill(const Object* target) {
    return M().Kill(target);
}
int Tweens::KillAll() {
    return M().KillAll();
}
// A destroyed target reports false even before the next step has marked its tweens dead.
bool Tweens::IsTweening(const Object* target) {
    return M().IsTweening(target);
}
// Tweens of a destroyed target still count until a step or a kill marks them dead.
std::size_t Tweens::activeCount() {
    return M().activeCount();
}
// The manager already updates itself each world frame, so calling this as well advances the tweens
// a second time. A call from inside a tween callback is logged and ignored.
void Tweens::Update(float scaledDelta, float unscaledDelta) {
    M().Update(scaledDelta, unscaledDelta);
}

}  // namespace engine
