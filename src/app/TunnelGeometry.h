#pragma once
#include <cmath>

#include <glm/glm.hpp>

// Shapes of the tube shared by the scene content and the bot.
namespace app::tunnel {

constexpr int kSectors = 8;
/// Distance from the tube's axis to the top of a cube (the floor the player rides on).
constexpr float kFloorRadius = 3.7f;
/// The player's half height: the ground ray starts this far below its centre.
constexpr float kPlayerRadius = 0.3f;
/// Width of a cube across its sector.
constexpr float kCubeWidth = 2.6f;

/// Roll angle in degrees of sector k's centre.
inline float SectorAngle(int k) { return 45.0f * static_cast<float>(k); }

/// Point at distance radius from the axis in the middle of sector k, at depth z. Sector 0 is
/// straight down; growing roll angles turn counter-clockwise as seen down the tube (+z).
inline glm::vec3 SectorCentre(int k, float radius, float z) {
    float a = glm::radians(SectorAngle(k));
    return {radius * std::sin(a), -radius * std::cos(a), z};
}

}  // namespace app::tunnel
