/*
 * Turns the speed values arriving on the event bus into motion: the start event launches a
 * per-frame routine that reads the latest stored speed, and the start of the failure sequence
 * stops it.
 */
#include "core/MoveForward.h"

#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using namespace base;

namespace core {

namespace {
const char* const kCoUpdate = "CoUpdate";
}  // namespace

void MoveForward::OnEnable() {
    _speedSub = EventManager::OnSetSpeed.Connect(this, &MoveForward::OnSetSpeed);
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &MoveForward::OnPlayerStartEvent);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &MoveForward::OnAnimFailEvent);
}

void MoveForward::OnSetSpeed(float speed) {
    pointSpeed = speed;
}

void MoveForward::OnPlayerStartEvent() {
    // Released before the routine starts, so a repeated start event cannot launch a second one and
    // move the rig twice per frame.
    _startSub.Release();
    StartCoroutine(kCoUpdate, CoUpdate());
}

void MoveForward::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::start) return;
    StopCoroutine(kCoUpdate);
    _speedSub.Release();
    _failSub.Release();
}

engine::Routine MoveForward::CoUpdate() {
    for (;;) {
        transform()->Translate(
            glm::vec3(0.0f, 0.0f, base::Utils::GetMovePlayerSpeed(pointSpeed) * engine::Time::deltaTime()),
            engine::Space::Self);
        co_await engine::NextFrame();
    }
}

}  // namespace core
