#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule in the object's local space: a cylinder with hemispherical ends along one local axis.
///
/// `height` is the full length from tip to tip; a height below twice the radius makes a sphere.
/// Under non-uniform scale the radius follows the larger of the two scales across the axis.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    /// A capsule with the given shape.
    CapsuleCollider(const glm::vec3& center, float radius, float height, int direction);

    /// Centre in the object's local space.
    glm::vec3 center{0.0f};
    /// Radius of the ends and of the cylinder.
    float radius = 0.5f;
    /// Length from tip to tip along the axis.
    float height = 2.0f;
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z; any other value is taken as y, with a warning.
    int direction = 1;

    shapes::Shape WorldShape() const override;
    shapes::Sphere WorldBounds() const override;

private:
    int Axis() const;
    mutable bool warnedDirection_ = false;
};

}  // namespace engine
