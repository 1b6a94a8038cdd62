/*
 * Carries values between a tween slot and whatever the tween drives. ReadStartValue fills `from`
 * once when the tween starts, and ApplyProgress then eases the linear progress, blends `from`
 * towards `to` and writes the result through the slot's accessor or its transform. Everything is
 * blended as 4-vectors or quaternions, so the slot needs no storage per value type. ApplyProgress
 * relies on `from` having been read first.
 */
#include "engine/tween/TweenValues.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/Transform.h"

namespace engine {
namespace {
// Undoes ToVec4 by dropping the padding components. A float needs its own branch because it cannot
// be constructed from a vector.
template <class T>
T FromVec4(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else {
        return T(v);
    }
}

glm::quat ToQuat(const glm::vec4& v) {
    // This constructor takes w first, while the slot keeps w last.
    return glm::quat(v.w, v.x, v.y, v.z);
}

// Exact at both ends (a·0 + b = b), so a finished tween sits exactly on its target.
template <class T>
T Mix(const T& a, const T& b, float t) {
    // Progress is not clamped, so an overshooting ease passes the end: from 0 to 10 at 1.1 gives 0
    // · -0.1 + 10 · 1.1 = 11.
    return a * (1.0f - t) + b * t;
}

// Along the great circle from a to b, which the caller has put in the same hemisphere, so the
// turn is the short one. Progress outside [0, 1] (back eases) keeps turning about the same axis.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    // Rounding can push the dot product of two unit quaternions just past 1, where acos returns
    // NaN.
    float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    // Below about 0.03 radians sin(theta) is too close to 0 to divide by; a straight blend is
    // nearly the same there, once brought back to unit length.
    if (d > 0.9995f) return glm::normalize(Mix(a, b, t));
    float theta = std::acos(d);
    return (a * std::sin((1.0f - t) * theta) + b * std::sin(t * theta)) / std::sin(theta);
}

// The cast is unchecked: it holds only for the transform kinds, whose slots TransformTween creates
// with a non-null Transform as target.
Transform* TransformOf(TweenSlot& s) {
    return static_cast<Transform*>(s.target);
}

template <class T>
void ReadValue(TweenSlot& s) {
    s.from = ToVec4(std::get<TweenAccessor<T>>(s.access).get());
}

template <class T>
void WriteValue(TweenSlot& s, float e) {
    std::get<TweenAccessor<T>>(s.access).set(FromVec4<T>(Mix(s.from, s.to, e)));
}

// The case numbers are positions in the TweenAccessors variant, with 0 for the empty state.
// Reordering the variant means changing them here and in WriteAccessor, or std::get throws on the
// mismatch.
void ReadAccessor(TweenSlot& s) {
    switch (s.access.index()) {
        case 1:
            ReadValue<float>(s);
            break;
        case 2:
            ReadValue<glm::vec2>(s);
            break;
        case 3:
            ReadValue<glm::vec3>(s);
            break;
        case 4:
            ReadValue<glm::vec4>(s);
            break;
        default:
            break;
    }
}

void WriteAccessor(TweenSlot& s, float e) {
    switch (s.access.index()) {
        case 1:
            WriteValue<float>(s, e);
            break;
        case 2:
            WriteValue<glm::vec2>(s, e);
            break;
        case 3:
            WriteValue<glm::vec3>(s, e);
            break;
        case 4:
            WriteValue<glm::vec4>(s, e);
            break;
        default:
            break;
    }
}

// The sign of `to` can only be settled here, once the start is known; Slerp depends on it.
void ReadRotation(TweenSlot& s, const glm::quat& start) {
    s.from = ToVec4(start);
    // q and -q are the same rotation; the one nearer the start is the short way round.
    if (glm::dot(s.from, s.to) < 0.0f) s.to = -s.to;
}

void ApplyShake(TweenSlot& s, float p, float eased) {
    Transform* t = TransformOf(s);
    glm::vec3 origin(s.from);
    // The end is judged by raw progress and writes the stored origin itself, so neither path
    // rounding nor snapping leaves the object displaced.
    if (p >= 1.0f) {
        t->SetLocalPosition(origin);
        return;
    }
    glm::vec3 pos = origin + s.shake.OffsetAt(eased);
    // Snapping rounds the final position, not the offset: origin 0.4 plus offset 0.3 lands on 1.
    if (s.shakeSettings.snapping) pos = glm::round(pos);
    t->SetLocalPosition(pos);
}
}  // namespace

void ReadStartValue(TweenSlot& s, std::uint32_t seed) {
    switch (s.kind) {
        case TweenKind::Call:
            break;
        case TweenKind::Value:
            ReadAccessor(s);
            break;
        case TweenKind::Alpha:
            // Only the alpha is kept, in x, where ToAlpha also puts the end value.
            s.from.x = std::get<TweenAccessor<glm::vec4>>(s.access).get().a;
            break;
        case TweenKind::Position:
            s.from = ToVec4(TransformOf(s)->position());
            break;
        case TweenKind::LocalPosition:
            s.from = ToVec4(TransformOf(s)->localPosition());
            break;
        case TweenKind::PositionAxis:
            s.from.x = TransformOf(s)->position()[s.axis];
            break;
        case TweenKind::LocalPositionAxis:
            s.from.x = TransformOf(s)->localPosition()[s.axis];
            break;
        case TweenKind::LocalScale:
            s.from = ToVec4(TransformOf(s)->localScale());
            break;
        case TweenKind::Rotation:
            ReadRotation(s, TransformOf(s)->rotation());
            break;
        case TweenKind::LocalRotation:
            ReadRotation(s, TransformOf(s)->localRotation());
            break;
        case TweenKind::ShakeLocalPosition:
            s.from = ToVec4(TransformOf(s)->localPosition());
            // Later loops begin a new path in TweenManager::Advance but keep this `from`, so every
            // loop shakes around the same origin.
            s.shake.Begin(s.shakeSettings, s.duration, seed);
            break;
    }
}

// For a backward loop the caller has already flipped p, so the ease is evaluated in reverse too.
void ApplyProgress(TweenSlot& s, float p) {
    float e = Evaluate(s.ease, p);
    switch (s.kind) {
        case TweenKind::Call:
            break;
        case TweenKind::Value:
            WriteAccessor(s, e);
            break;
        case TweenKind::Alpha: {
            auto& a = std::get<TweenAccessor<glm::vec4>>(s.access);
            // The colour is read afresh each step, so changes made elsewhere to its other channels
            // survive the fade.
            glm::vec4 c = a.get();
            c.a = Mix(s.from.x, s.to.x, e);
            a.set(c);
            break;
        }
        case TweenKind::Position:
            TransformOf(s)->SetPosition(glm::vec3(Mix(s.from, s.to, e)));
            break;
        case TweenKind::LocalPosition:
            TransformOf(s)->SetLocalPosition(glm::vec3(Mix(s.from, s.to, e)));
            break;
        case TweenKind::PositionAxis: {
            // Only the one axis moves, so tweens of the other axes can run alongside.
            glm::vec3 v = TransformOf(s)->position();
            v[s.axis] = Mix(s.from.x, s.to.x, e);
            TransformOf(s)->SetPosition(v);
            break;
        }
        case TweenKind::LocalPositionAxis: {
            glm::vec3 v = TransformOf(s)->localPosition();
            v[s.axis] = Mix(s.from.x, s.to.x, e);
            TransformOf(s)->SetLocalPosition(v);
            break;
        }
        case TweenKind::LocalScale:
            TransformOf(s)->SetLocalScale(glm::vec3(Mix(s.from, s.to, e)));
            break;
        case TweenKind::Rotation:
            TransformOf(s)->SetRotation(Slerp(ToQuat(s.from), ToQuat(s.to), e));
            break;
        case TweenKind::LocalRotation:
            TransformOf(s)->SetLocalRotation(Slerp(ToQuat(s.from), ToQuat(s.to), e));
            break;
        case TweenKind::ShakeLocalPosition:
            // The clamp keeps an overshooting ease from asking for a point outside the path.
            ApplyShake(s, p, std::clamp(e, 0.0f, 1.0f));
            break;
    }
}

}  // namespace engine
