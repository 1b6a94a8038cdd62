#pragma once
#include <vector>

namespace engine {

class Collider;

/// Engine-internal state of the physics module: the colliders taking part in queries and the
/// frame hooks (the trigger step before the per-frame calls, the reset when the world is cleared).
class PhysicsWorld {
public:
    /// Enters a collider (idempotent).
    static void Add(Collider* collider);
    /// Removes a collider (idempotent).
    static void Remove(Collider* collider);
    /// The colliders that are enabled on active objects, in no particular order.
    static const std::vector<Collider*>& colliders();
    /// Registers the trigger step and the clear hook, once per process.
    static void EnsureHooks();
};

}  // namespace engine
