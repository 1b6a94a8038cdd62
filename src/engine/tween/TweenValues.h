#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenSlot.h"

namespace engine {

/// Values of every kind are kept as 4-vectors: single values in x, quaternions as (x, y, z, w).
inline glm::vec4 ToVec4(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec2& v) {
    return {v, 0.0f, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec3& v) {
    return {v, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec4& v) {
    return v;
}
inline glm::vec4 ToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

/// Reads the tween's start value from its target (once, when it starts); `seed` picks a
/// shake's path.
void ReadStartValue(TweenSlot& slot, std::uint32_t seed);

/// Writes the value at linear progress p of the current loop (0 = start value, 1 = end value).
void ApplyProgress(TweenSlot& slot, float p);

}  // namespace engine
