#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

/// Settings of a position shake.
struct ShakeSettings {
    /// Largest offset along each axis; an axis with strength 0 never moves.
    glm::vec3 strength{1.0f};
    /// Direction changes per second.
    int vibrato = 10;
    /// How far, in degrees (0 to 180), each new direction may turn away from straight back.
    float randomness = 90.0f;
    /// Rounds the shaken position to whole units.
    bool snapping = false;
    /// Shrinks the offsets steadily to nothing over the shake.
    bool fadeOut = true;
};

/// The path of one shake: offsets from the start position through a chain of random waypoints,
/// one per direction change, ending exactly at zero offset.
///
/// Waypoints are drawn as progress reaches them, so the path needs no storage of its own.
class ShakePath {
public:
    /// Sets up a path of `duration` seconds; `seed` picks the waypoints.
    void Begin(const ShakeSettings& settings, float duration, std::uint32_t seed);
    /// Offset at progress p (clamped to [0, 1]); p must not decrease between calls.
    glm::vec3 OffsetAt(float p);

private:
    glm::vec3 Waypoint(int index);
    glm::vec3 RandomDirection();
    float Random01();

    ShakeSettings settings_;
    glm::vec3 mask_{1.0f};
    glm::vec3 direction_{1.0f, 0.0f, 0.0f};
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
    int segments_ = 2;
    int segment_ = 0;
    std::uint32_t rng_ = 1;
};

}  // namespace engine
