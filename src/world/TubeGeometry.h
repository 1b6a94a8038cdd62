#pragma once
#include <cmath>
#include <glm/glm.hpp>

namespace world {

/// Shapes of the tube shared by the ring content, the scene and the bot.
///
/// Seen down the tube (+z), sector k is centred on a roll angle of k × 45°, growing
/// counter-clockwise: sector 0 is straight down (0, -r, 0), sector 2 is at +x.
struct TubeGeometry {
    /// Sectors round the tube's axis, one cube each.
    static constexpr int sectors = 8;
    /// Roll angle covered by one sector, in degrees.
    static constexpr float sectorDegrees = 45.0f;
    /// Distance from the axis to a cube's inner face: the floor the player rides on.
    static constexpr float floorRadius = 3.7f;
    /// A cube's thickness, from its inner face outwards.
    static constexpr float cubeThickness = 1.0f;
    /// Distance from the axis to a cube's centre.
    static constexpr float cubeCentreRadius = floorRadius + cubeThickness * 0.5f;
    /// A cube's width across its sector.
    static constexpr float cubeWidth = 2.6f;
    /// A cube's visible length along the tube, before the ring's z scale stretches it; the small
    /// gap it leaves shows where one ring ends and the next begins.
    static constexpr float cubeLength = 0.95f;
    /// Length of a cube's collider along the tube: a little more than the whole ring, so that
    /// neighbouring rings overlap and the floor under the player has no seam, not even one of
    /// float rounding far down the tube, for the ground ray to fall through.
    static constexpr float cubeColliderLength = 1.02f;
    /// Height of a cube's item marker (where a point hovers) above its inner face.
    static constexpr float itemHeight = 0.8f;
    /// Distance from the axis to an item marker.
    static constexpr float itemRadius = floorRadius - itemHeight;
    /// The player's half height: its ground ray starts this far below its centre.
    static constexpr float playerRadius = 0.3f;

    /// Roll angle in degrees of sector k's centre.
    static float SectorAngle(int k) { return sectorDegrees * static_cast<float>(k); }

    /// Point at distance radius from the axis in the middle of sector k, at depth z.
    static glm::vec3 SectorCentre(int k, float radius, float z) {
        float a = glm::radians(SectorAngle(k));
        return {radius * std::sin(a), -radius * std::cos(a), z};
    }
};

}  // namespace world
