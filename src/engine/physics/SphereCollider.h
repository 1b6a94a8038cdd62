#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere in the object's local space; under non-uniform scale it follows the largest scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    /// A sphere of the given radius about the given centre.
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));

    /// Centre in the object's local space.
    glm::vec3 center{0.0f};
    /// Radius before scaling.
    float radius = 0.5f;

    shapes::Shape WorldShape() const override;
    shapes::Sphere WorldBounds() const override;
};

}  // namespace engine
