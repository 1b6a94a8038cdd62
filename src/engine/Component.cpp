/*
 * Links a component's enabled state to its hooks, its connections and the World that runs its
 * coroutines. The onEnableCalled_ flag remembers which hook SetEnabled ran last, so that OnEnable
 * and OnDisable alternate.
 */
#include "engine/Component.h"

#include "engine/Connection.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

Component::Component() = default;
// OnDisable is not called here, since a virtual call from this destructor would no longer reach
// the derived class.
Component::~Component() { ReleaseConnections(); }

void Component::Disable() {
    // The hook runs first, while the connections still exist.
    OnDisable();
    ReleaseConnections();
}

void Component::ReleaseConnections() {
    // Each release leaves the list itself; one that adds to it is released in turn.
    while (!connections_.empty()) connections_.back()->Release();
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && alive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no hook runs here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !alive()) return;
    World& world = World::Get();
    if (enabled && !onEnableCalled_) {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        onEnableCalled_ = true;
        world.OnComponentActivated(this);
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        world.OnComponentDeactivated(this);
        Disable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) { return World::Get().StartRoutine(this, {}, std::move(routine)); }

RoutineId Component::StartCoroutine(const std::string& name, Routine routine) {
    return World::Get().StartRoutine(this, name, std::move(routine));
}

void Component::StopCoroutine(const std::string& name) { World::Get().StopRoutines(this, &name, 0); }
void Component::StopCoroutine(RoutineId id) {
    // Zero must not get through: without a name, it is the very call StopAllCoroutines makes.
    if (id != 0) World::Get().StopRoutines(this, nullptr, id);
}
void Component::StopAllCoroutines() { World::Get().StopRoutines(this, nullptr, 0); }

}  // namespace engine
