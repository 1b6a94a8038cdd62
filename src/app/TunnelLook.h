#pragma once
#include "core/PointBuilder.h"
#include "world/RingBuilder.h"

namespace engine {
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace app {

/// What the run looks like: the shared meshes and materials of the tube, the player, the points
/// and the sky, and the scene objects that keep them bent and coloured.
struct TunnelLook {
    world::CubeLook cube;
    core::PointLook point;
    engine::Material* player = nullptr;
    engine::Material* playerRim = nullptr;
    engine::Material* shadow = nullptr;
    engine::Material* sparks = nullptr;
    engine::Material* sky = nullptr;

    /// Makes (or finds again: materials live for the whole program) the look's resources.
    static TunnelLook Make();
    /// Dresses the player rig: the ball, its shadow and the burst's sparks.
    void DressPlayer(engine::Transform* player, engine::Transform* shadow, engine::ParticleSystem* burst) const;
    /// The sky sphere round the camera, the light, fog and the white background.
    void BuildSky(engine::Transform* follow) const;
    /// The bend, the material manager and the colour scheme of the run.
    void BuildManagers() const;
};

}  // namespace app
