#include "core/PointTrigger.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "audio/BackgroundAnim.h"
#include "base/EventManager.h"
#include "core/Player.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using namespace base;

namespace core {

void PointTrigger::OnEnable() {
    // Subscribed before the first check: a point collected by that check is deactivated at once,
    // and its deactivation must find the handler to remove.
    _pointScaleSub = EventManager::OnPointScale.Connect(this, &PointTrigger::OnPointScale);
    TriggerHelper::OnEnable();
    if (engine::Transform* shadow = shadowMesh.get())
        if (engine::Transform* mesh = pointMesh.get()) shadow->SetLocalScale(mesh->localScale());
}

void PointTrigger::OnPointScale(float value) {
    scale = value;
}

void PointTrigger::CheckCustom() {
    // Until the scene has a background animator there is no beat, so the pulse is 0.
    audio::BackgroundAnim* anim = backgroundAnim();
    scaleBeatPoint = anim ? anim->scaleBeatPoint : 0.0f;
    float s = scale * 10.0f + defaultScale + scaleBeatPoint * 5.0f;
    engine::Transform* mesh = pointMesh.get();
    if (!mesh) return;
    // The first second of play grows the points in; after it they take their size at once.
    float t = std::clamp(engine::Time::time(), 0.0f, 1.0f);
    mesh->SetLocalScale(glm::mix(mesh->localScale(), glm::vec3(s), t));
    if (engine::Transform* shadow = shadowMesh.get()) shadow->SetLocalScale(mesh->localScale());
}

void PointTrigger::OnCollisionWithPlayer() {
    if (Player* p = player()) p->DoExplosionParticle();
    EventManager::DOAddOnePoint(gameObject());
    gameObject()->SetActive(false);
}

void PointTrigger::IsOutOfScreen() {
    EventManager::DODesactivatePointTrigger(gameObject());
}

}  // namespace core
