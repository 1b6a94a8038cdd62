/*
 * Derives the capsule's world shape and bounding sphere from the object's current matrix, settling
 * an invalid axis on the way.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

CapsuleCollider::CapsuleCollider(const glm::vec3& center, float radius, float height, int direction)
    : center(center), radius(radius), height(height), direction(direction) {}

int CapsuleCollider::Axis() const {
    if (direction >= 0 && direction <= 2) return direction;
    // Queries can ask for the shape again and again, so each collider warns once; the flag is
    // mutable because this method is const.
    if (!warnedDirection_) {
        warnedDirection_ = true;
        Log::Warning("CapsuleCollider on '" + gameObject()->name() + "': direction " + std::to_string(direction) +
                     " is not 0, 1 or 2; using the y axis");
    }
    return 1;
}

shapes::Shape CapsuleCollider::WorldShape() const {
    shapes::Shape shape;
    shape.kind = shapes::ShapeKind::Round;
    shape.round = shapes::CapsuleFromMatrix(transform()->localToWorldMatrix(), center, radius, height, Axis());
    return shape;
}

shapes::Sphere CapsuleCollider::WorldBounds() const {
    // The larger value wins because a short capsule is a sphere: radius 0.5 with height 0.6 needs
    // 0.5, not 0.3.
    float reach = std::max(std::fabs(height) * 0.5f, std::fabs(radius));
    return shapes::BoundsFromMatrix(transform()->localToWorldMatrix(), center, reach);
}

}  // namespace engine
