#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() {
    // Colliders have no per-frame work of their own.
    receivesCalls_ = false;
}

// A collider freed without its deactivation call (never the case in the frame's own paths)
// must still leave the registry.
Collider::~Collider() {
    PhysicsWorld::Remove(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Remove(this);
}

}  // namespace engine
