#pragma once
#include "engine/Component.h"
#include "engine/physics/Shapes.h"

namespace engine {

/// Base of the shapes that rays and trigger volumes see.
///
/// A collider takes part in physics queries while it is enabled and its object is active in the
/// hierarchy. Its shape is given in the object's local space and follows the object's transform.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger is skipped by rays (unless asked) and reports the colliders that enter it.
    bool isTrigger = false;
    /// Layer 0 to 31, matched against the layer mask of a query; other values match no mask.
    int layer = 0;

    /// The shape in world space, from the object's current transform.
    virtual shapes::Shape WorldShape() const = 0;
    /// A sphere around the world shape, for cheap reject tests.
    virtual shapes::Sphere WorldBounds() const = 0;

    /// Enters the collider into queries.
    void OnEnable() final;
    /// Takes the collider out of queries.
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    // Place in the registry of colliders taking part in queries, or -1.
    long long registryIndex_ = -1;
};

}  // namespace engine
