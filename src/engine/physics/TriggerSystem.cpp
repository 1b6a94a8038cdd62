#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"

namespace engine {
namespace {
// A trigger and a solid collider, by instance id, so a freed collider's address never matches.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct TriggerState {
    std::vector<PairKey> previous;
    std::vector<PairKey> current;
    std::vector<shapes::Sphere> bounds;
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> entered;
};

TriggerState& S() {
    static TriggerState state;
    return state;
}

void Notify(GameObject* object, Collider* other) {
    // Listeners may add or remove components: walk a snapshot.
    std::vector<Handle<Component>> listeners;
    for (auto& c : object->components())
        if (c->alive() && dynamic_cast<TriggerListener*>(c.get())) listeners.emplace_back(c.get());
    for (auto& h : listeners) {
        Component* c = h.get();
        if (c && c->isActiveAndEnabled()) dynamic_cast<TriggerListener*>(c)->OnTriggerEnter(other);
    }
}

void FindOverlaps(TriggerState& s, const std::vector<Collider*>& all) {
    s.bounds.clear();
    for (Collider* c : all) s.bounds.push_back(c->WorldBounds());
    for (size_t i = 0; i < all.size(); ++i) {
        Collider* trigger = all[i];
        if (!trigger->isTrigger) continue;
        shapes::Shape triggerShape = trigger->WorldShape();
        for (size_t j = 0; j < all.size(); ++j) {
            Collider* other = all[j];
            // Triggers do not enter each other, and an object's own colliders never enter its triggers.
            if (other->isTrigger || other->gameObject() == trigger->gameObject()) continue;
            if (!shapes::SpheresOverlap(s.bounds[i], s.bounds[j])) continue;
            if (!shapes::Overlap(triggerShape, other->WorldShape())) continue;
            PairKey key{trigger->instanceId(), other->instanceId()};
            s.current.push_back(key);
            if (!std::binary_search(s.previous.begin(), s.previous.end(), key)) s.entered.emplace_back(trigger, other);
        }
    }
}
}  // namespace

void TriggerSystem::Step() {
    TriggerState& s = S();
    const auto& all = PhysicsWorld::colliders();
    s.current.clear();
    s.entered.clear();
    if (std::any_of(all.begin(), all.end(), [](const Collider* c) { return c->isTrigger; })) FindOverlaps(s, all);
    std::sort(s.current.begin(), s.current.end());
    s.previous.swap(s.current);
    // Listeners run after the scan, so that what they change cannot disturb it. A collider that an
    // earlier listener switched off is no longer entering anything.
    auto live = [&s](size_t i) {
        if (i >= s.entered.size()) return false;
        Collider* trigger = s.entered[i].first.get();
        Collider* other = s.entered[i].second.get();
        return trigger && other && trigger->isActiveAndEnabled() && other->isActiveAndEnabled();
    };
    for (size_t i = 0; i < s.entered.size(); ++i) {
        if (!live(i)) continue;
        Notify(s.entered[i].first->gameObject(), s.entered[i].second.get());
        // The listeners may have switched either collider off, or cleared the world.
        if (!live(i)) continue;
        Notify(s.entered[i].second->gameObject(), s.entered[i].first.get());
    }
}

void TriggerSystem::Reset() {
    TriggerState& s = S();
    s.previous.clear();
    s.current.clear();
    s.entered.clear();
}

}  // namespace engine
