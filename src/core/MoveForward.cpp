#include "core/MoveForward.h"

#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {
const char* const kCoUpdate = "CoUpdate";
}  // namespace

void MoveForward::OnEnable() {
    EventManager::OnSetSpeed.Subscribe(this, &MoveForward::OnSetSpeed);
    EventManager::OnPlayerStartEvent.Subscribe(this, &MoveForward::OnPlayerStartEvent);
    EventManager::OnAnimFailEvent.Subscribe(this, &MoveForward::OnAnimFailEvent);
}

void MoveForward::OnDisable() {
    EventManager::OnSetSpeed.Unsubscribe(this, &MoveForward::OnSetSpeed);
    EventManager::OnPlayerStartEvent.Unsubscribe(this, &MoveForward::OnPlayerStartEvent);
    EventManager::OnAnimFailEvent.Unsubscribe(this, &MoveForward::OnAnimFailEvent);
}

void MoveForward::OnSetSpeed(float speed) {
    pointSpeed = speed;
}

void MoveForward::OnPlayerStartEvent() {
    EventManager::OnPlayerStartEvent.Unsubscribe(this, &MoveForward::OnPlayerStartEvent);
    StartCoroutine(kCoUpdate, CoUpdate());
}

void MoveForward::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::start) return;
    StopCoroutine(kCoUpdate);
    EventManager::OnSetSpeed.Unsubscribe(this, &MoveForward::OnSetSpeed);
    EventManager::OnAnimFailEvent.Unsubscribe(this, &MoveForward::OnAnimFailEvent);
}

engine::Routine MoveForward::CoUpdate() {
    for (;;) {
        transform()->Translate(glm::vec3(0.0f, 0.0f, Utils::GetMovePlayerSpeed(pointSpeed) * engine::Time::deltaTime()),
                               engine::Space::Self);
        co_await engine::NextFrame();
    }
}
