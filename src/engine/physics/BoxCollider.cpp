/*
 * Builds the box's world shape and bounding sphere afresh from the object's current matrix on each
 * call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/Transform.h"

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : center(center), size(size) {}

shapes::Shape BoxCollider::WorldShape() const {
    shapes::Shape shape;
    shape.kind = shapes::ShapeKind::Box;
    shape.box = shapes::BoxFromMatrix(transform()->localToWorldMatrix(), center, size);
    return shape;
}

shapes::Sphere BoxCollider::WorldBounds() const {
    // Half the diagonal reaches the corners: size (2, 4, 4) has length 6, so 3.
    return shapes::BoundsFromMatrix(transform()->localToWorldMatrix(), center, glm::length(size) * 0.5f);
}

}  // namespace engine
