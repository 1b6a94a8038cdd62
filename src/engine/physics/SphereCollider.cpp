/*
 * Builds a sphere collider's world shape and bounds from the transform's matrix on each call,
 * storing neither.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/Transform.h"

namespace engine {

SphereCollider::SphereCollider(float radius, const glm::vec3& center) : center(center), radius(radius) {}

shapes::Shape SphereCollider::WorldShape() const {
    shapes::Shape shape;
    shape.kind = shapes::ShapeKind::Round;
    shape.round = shapes::SphereFromMatrix(transform()->localToWorldMatrix(), center, radius);
    return shape;
}

// Uses the same largest scale as WorldShape, so the bound is exactly the sphere itself.
shapes::Sphere SphereCollider::WorldBounds() const {
    return shapes::BoundsFromMatrix(transform()->localToWorldMatrix(), center, radius);
}

}  // namespace engine
