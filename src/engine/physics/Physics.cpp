/*
 * Answers ray queries by testing the registered colliders one after another, and stores the
 * gravity vector. Both casts first normalise the ray, then filter colliders by layer and trigger
 * setting, then try the bounding sphere before the exact shape. Raycast keeps only the nearest
 * hit, while RaycastAll collects and sorts them all.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
glm::vec3& Gravity() {
    static glm::vec3 gravity(0.0f, -9.81f, 0.0f);
    return gravity;
}

// A unit direction for a usable ray, or false when the ray can hit nothing.
bool PrepareRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit) {
    float length = glm::length(direction);
    // Written as !(maxDistance >= 0) so that NaN is refused too; zero and infinity pass.
    if (!std::isfinite(length) || length <= 0.0f || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    // With a unit direction, distances come out in world units however long the caller's vector
    // was.
    unit = direction / length;
    return true;
}

bool Queried(const Collider* c, std::uint32_t layerMask, TriggerQuery triggers) {
    return Physics::LayerInMask(c->layer, layerMask) && (!c->isTrigger || triggers == TriggerQuery::Collide);
}

// Casts against one collider: the bounding-sphere reject first, then the exact shape.
bool CastCollider(Collider* c, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& out) {
    // The sphere must enclose the whole shape, or real hits would be lost here. The result is
    // filled in only on a hit.
    if (shapes::RayMissesSphere(c->WorldBounds(), origin, dir, maxDistance)) return false;
    shapes::RayHit hit;
    if (!shapes::Raycast(c->WorldShape(), origin, dir, maxDistance, hit)) return false;
    out.collider = c;
    out.distance = hit.distance;
    out.point = origin + dir * hit.distance;
    out.normal = hit.normal;
    return true;
}
}  // namespace

bool Physics::LayerInMask(int layer, std::uint32_t layerMask) {
    // The range test comes first because shifting by a negative count or by 32 is undefined. Layer
    // 3 with mask 8 gives 8 >> 3 = 1, a match.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                      std::uint32_t layerMask, TriggerQuery triggers) {
    glm::vec3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
    RaycastHit best;
    bool found = false;
    // Starts at the full length: after a hit at 4 on a ray of 10, the remaining colliders are
    // tested only up to 4. On equal distances the strict comparison keeps the earlier collider.
    float reach = maxDistance;
    for (Collider* c : PhysicsWorld::colliders()) {
        if (!Queried(c, layerMask, triggers)) continue;
        RaycastHit candidate;
        // Each hit shortens the ray, so later colliders beyond it are rejected early.
        if (CastCollider(c, origin, dir, reach, candidate) && (!found || candidate.distance < best.distance)) {
            best = candidate;
            reach = candidate.distance;
            found = true;
        }
    }
    // A miss leaves the caller's hit untouched, and a null pointer asks only whether something was
    // hit.
    if (found && hit) *hit = best;
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return hits;
    for (Collider* c : PhysicsWorld::colliders()) {
        if (!Queried(c, layerMask, triggers)) continue;
        RaycastHit candidate;
        // The full length is used each time, since a nearer hit must not hide those behind it.
        if (CastCollider(c, origin, dir, maxDistance, candidate)) hits.push_back(candidate);
    }
    // A stable sort keeps equal distances in registry order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

glm::vec3 Physics::gravity() {
    return Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    PhysicsWorld::EnsureHooks();
    Gravity() = gravity;
}

}  // namespace engine
