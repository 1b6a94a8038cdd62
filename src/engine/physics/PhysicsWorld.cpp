/*
 * Keeps the list of colliders that ray queries and the trigger step work on, each collider storing
 * its own slot so that it can leave in constant time. The first Add also ties the trigger step and
 * the reset to the World.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerSystem.h"

namespace engine {
namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}
}  // namespace

void PhysicsWorld::EnsureHooks() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    World& world = World::Get();
    world.AddSystem(FramePhase::BeforeUpdate, [] { TriggerSystem::Step(); });
    // The registry is not emptied here: entries leave through Remove alone.
    world.AddClearHook([] {
        TriggerSystem::Reset();
        Physics::SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    });
}

void PhysicsWorld::Add(Collider* collider) {
    if (collider->registryIndex_ >= 0) return;
    EnsureHooks();
    auto& all = Registry();
    collider->registryIndex_ = static_cast<long long>(all.size());
    all.push_back(collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    long long index = collider->registryIndex_;
    if (index < 0) return;
    auto& all = Registry();
    // Swap with the last entry: the registry has no order to keep.
    Collider* last = all.back();
    all[static_cast<size_t>(index)] = last;
    last->registryIndex_ = index;
    all.pop_back();
    // This must come last: when the collider is itself the last entry, the swap has just written
    // its old index back into it.
    collider->registryIndex_ = -1;
}

const std::vector<Collider*>& PhysicsWorld::colliders() {
    return Registry();
}

}  // namespace engine
