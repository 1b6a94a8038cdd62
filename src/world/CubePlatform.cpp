/*
 * Switches one cube between solid and hole and flies it in. Awake records the home position,
 * activation starts a tween towards it, and the tween's update carries along a point placed by
 * ActivatePoint. Activation, deactivation and disabling each stop the running motion.
 */
#include "world/CubePlatform.h"

#include "base/ObjectPooling.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace world {

void CubePlatform::Awake() {
    // Fly-ins take both their start and their end from this position, so it must be captured
    // before a tween moves the cube.
    localPositionDefault = transform()->localPosition();
}

void CubePlatform::OnDisable() {
    StopMotion();
}

void CubePlatform::StopMotion() {
    tweener.Kill();
    engine::Tweens::Kill(transform());
    StopAllCoroutines();
}

void CubePlatform::SetPresent(bool present) {
    if (engine::Renderer* r = m_renderer.get()) {
        // Objects are only ever switched on here; a hole merely disables its renderer and
        // collider, while the marker's whole object is toggled.
        if (present) r->gameObject()->SetActive(true);
        r->SetEnabled(present);
    }
    if (engine::Collider* c = m_collider.get()) {
        if (present) c->gameObject()->SetActive(true);
        c->SetEnabled(present);
    }
    if (engine::GameObject* marker = m_itemPosition.get()) marker->SetActive(present);
}

void CubePlatform::ActivatedRendererAndCollider() {
    // Forgets the earlier point, or the new fly-in would drag it along.
    point.reset();
    StopMotion();
    SetPresent(true);

    const glm::vec3 home = localPositionDefault;
    // Only x and y are scaled, so the cube keeps its depth: a home of (0, 2.5, 4) starts at (0,
    // 250, 4).
    transform()->SetLocalPosition({home.x * flyInDistanceFactor, home.y * flyInDistanceFactor, home.z});
    tweener =
        engine::Tweens::DOLocalMove(transform(), home, flyInSeconds).SetEase(engine::Ease::OutQuart).OnUpdate([this] {
            // Looked up at each step, so a point placed in mid-flight is picked up too.
            if (engine::GameObject* p = point.get()) p->transform()->SetPosition(ItemWorldPosition());
        });
}

void CubePlatform::DeactivateRendererAndCollider() {
    point.reset();
    SetPresent(false);
    StopMotion();
}

engine::GameObject* CubePlatform::ActivatePoint() {
    base::ObjectPooling* pool = objectPooling();
    if (!pool) {
        engine::Log::Warning("CubePlatform: the scene has no pool manager; no point placed on '" +
                             gameObject()->name() + "'");
        return nullptr;
    }
    engine::GameObject* spawned = pool->Spawn(pointTemplate, ItemWorldPosition(), transform()->rotation());
    point = spawned;
    if (spawned) spawned->SetActive(true);
    return spawned;
}

glm::vec3 CubePlatform::ItemWorldPosition() const {
    if (engine::GameObject* marker = m_itemPosition.get()) return marker->transform()->position();
    return transform()->position();
}

}  // namespace world
