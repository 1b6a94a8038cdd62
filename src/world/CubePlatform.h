#pragma once
#include <glm/glm.hpp>

#include "base/MonoBehaviorHelper.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace world {

/// One cube of a ring: present (drawn and solid, flying in from far outside the tube) or a hole.
///
/// Cube k of a ring sits in sector k. A point placed on a cube while it flies in travels with it.
class CubePlatform : public base::MonoBehaviorHelper {
public:
    /// Name of the pool template of the points placed on cubes.
    static constexpr const char* pointTemplate = "PointPrefab";
    /// Seconds a cube takes to fly in to its place.
    static constexpr float flyInSeconds = 2.0f;
    /// How many times farther from the axis than its place a cube starts its fly-in.
    static constexpr float flyInDistanceFactor = 100.0f;

    /// The cube's authored local position in the ring, captured when the cube is created.
    glm::vec3 localPositionDefault{0.0f};
    /// Marker above the cube's inner face where a point hovers (set with the scene).
    engine::Handle<engine::GameObject> m_itemPosition;
    /// The cube's renderer; its enabled flag is the cube's "present" state (set with the scene).
    engine::Handle<engine::Renderer> m_renderer;
    /// The cube's collider (set with the scene).
    engine::Handle<engine::Collider> m_collider;
    /// The running fly-in, or none.
    engine::Tween tweener;
    /// The point last placed on this cube during its fly-in, or none.
    engine::Handle<engine::GameObject> point;

    /// Makes the cube present and starts its fly-in from far outside the tube.
    void ActivatedRendererAndCollider();
    /// Makes the cube a hole: not drawn, not solid, no item marker.
    void DeactivateRendererAndCollider();
    /// Spawns a point from the pool on the item marker; nullptr when none could be spawned.
    engine::GameObject* ActivatePoint();

    void Awake() override;
    void OnDisable() override;

private:
    /// Where a point on this cube goes: the item marker's world position.
    glm::vec3 ItemWorldPosition() const;
    void StopMotion();
    void SetPresent(bool present);
};

}  // namespace world
