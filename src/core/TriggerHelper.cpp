/*
 * Runs the proximity checks as a coroutine that lives as long as the component is enabled. Each
 * pass lets the subclass update itself first, then measures the distance to the player and the
 * position relative to the camera.
 */
#include "core/TriggerHelper.h"

#include <glm/glm.hpp>

#include "core/Player.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace core {

namespace {
constexpr float kReach = 1.0f;
}  // namespace

void TriggerHelper::Awake() {
    engine::Camera* camera = engine::Camera::main();
    camTransform = camera ? camera->transform() : nullptr;
    if (!camera)
        engine::Log::Warning("TriggerHelper on " + gameObject()->name() +
                             ": no main camera, so it will never count as passed behind it");
}

void TriggerHelper::OnEnable() {
    StartCoroutine(CoUpdate());
}

void TriggerHelper::OnDisable() {
    // Ends the endless routine, so enabling the object again leaves one check per frame.
    StopAllCoroutines();
}

engine::Routine TriggerHelper::CoUpdate() {
    for (;;) {
        CheckCustom();
        Check();
        co_await engine::NextFrame();
    }
}

void TriggerHelper::Check() {
    engine::Transform* p = playerTransform();
    if (p && glm::distance(transform()->position(), p->position()) < kReach) OnCollisionWithPlayer();
    if (IsBehind()) IsOutOfScreen();
}

bool TriggerHelper::IsBehind() const {
    const engine::Transform* cam = camTransform.get();
    if (!cam) return false;
    const engine::Transform* own = transform();
    // Projecting onto the forward axis ignores sideways offset. With a local z scale of 0.5 the
    // camera must be more than 1 unit ahead.
    return glm::dot(own->forward(), cam->position() - own->position()) > 2.0f * own->localScale().z;
}

}  // namespace core
