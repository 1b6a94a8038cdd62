#include "engine/tween/Shake.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float Length2(const glm::vec3& v) {
    return glm::dot(v, v);
}
}  // namespace

void ShakePath::Begin(const ShakeSettings& settings, float duration, std::uint32_t seed) {
    settings_ = settings;
    settings_.randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    mask_ = glm::vec3(settings.strength.x != 0.0f, settings.strength.y != 0.0f, settings.strength.z != 0.0f);
    // N segments make N - 1 direction changes; even a short shake goes out and back once.
    float changes = std::max(0.0f, static_cast<float>(settings.vibrato) * std::max(0.0f, duration));
    segments_ = std::max(2, static_cast<int>(std::lround(std::min(changes, 1e6f))) + 1);
    // xorshift needs a non-zero state.
    rng_ = seed ? seed : 0x9e3779b9u;
    segment_ = 0;
    from_ = glm::vec3(0.0f);
    to_ = Waypoint(1);
}

glm::vec3 ShakePath::OffsetAt(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    float s = p * static_cast<float>(segments_);
    int k = std::min(static_cast<int>(s), segments_ - 1);
    while (segment_ < k) {
        ++segment_;
        from_ = to_;
        to_ = segment_ + 1 == segments_ ? glm::vec3(0.0f) : Waypoint(segment_ + 1);
    }
    float u = s - static_cast<float>(k);
    // Exact at both ends, so the last step lands on zero offset.
    return from_ * (1.0f - u) + to_ * u;
}

glm::vec3 ShakePath::Waypoint(int index) {
    if (index == 1) {
        direction_ = RandomDirection();
    } else {
        // Turn away from straight back by up to `randomness` degrees, inside the shaken axes.
        glm::vec3 back = -direction_;
        glm::vec3 side = RandomDirection();
        side -= glm::dot(side, back) * back;
        float angle = glm::radians((Random01() * 2.0f - 1.0f) * settings_.randomness);
        if (Length2(side) > 1e-6f) {
            side = glm::normalize(side);
            direction_ = std::cos(angle) * back + std::sin(angle) * side;
        } else {
            // One shaken axis: the only way to turn is to go straight back.
            direction_ = back;
        }
    }
    float amplitude = 1.0f;
    if (settings_.fadeOut) amplitude = 1.0f - static_cast<float>(index) / static_cast<float>(segments_);
    return direction_ * settings_.strength * amplitude;
}

glm::vec3 ShakePath::RandomDirection() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        glm::vec3 v(Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f);
        v *= mask_;
        float l2 = Length2(v);
        // Inside the unit ball only, so directions are spread evenly.
        if (l2 > 1e-4f && l2 <= 1.0f) return v / std::sqrt(l2);
    }
    if (mask_.x != 0.0f) return {1.0f, 0.0f, 0.0f};
    if (mask_.y != 0.0f) return {0.0f, 1.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

float ShakePath::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
