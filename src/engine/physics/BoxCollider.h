#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A box in the object's local space: centre and full size along each local axis.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    /// A box of the given size about the given centre.
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

    /// Centre in the object's local space.
    glm::vec3 center{0.0f};
    /// Full size along the local x, y and z axes (the sign is ignored).
    glm::vec3 size{1.0f};

    shapes::Shape WorldShape() const override;
    shapes::Sphere WorldBounds() const override;
};

}  // namespace engine
