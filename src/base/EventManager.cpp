/*
 * Defines the run's shared event objects and a thin raise function for each. A caller invokes a DO
 * function, which hands its arguments unchanged to Raise on the matching static event, so senders
 * and subscribers need not know each other. ObjectPooling, for instance, connects to the reload
 * event to clear its copies. The reload function is the one that does more than raise: it also
 * schedules the scene load.
 */
#include "base/EventManager.h"

#include "base/SceneReloadAction.h"

namespace base {

// These objects are defined at namespace scope, so another source file's static initialiser may
// run before they are constructed and must not use them. Each is given its own member name as
// text, so a rename has to change both.
Event<AnimIntro> EventManager::OnAnimIntroEvent{"OnAnimIntroEvent"};
Event<AnimFail> EventManager::OnAnimFailEvent{"OnAnimFailEvent"};
Event<> EventManager::OnPlayerStartEvent{"OnPlayerStartEvent"};
Event<> EventManager::OnPlayerJumpEvent{"OnPlayerJumpEvent"};
Event<> EventManager::OnGetPointEvent{"OnGetPointEvent"};
Event<> EventManager::OnReloadSceneEvent{"OnReloadSceneEvent"};
Event<> EventManager::OnDespawnPlatformEvent{"OnDespawnPlatformEvent"};
Event<TCurve> EventManager::OnChangeCurve{"OnChangeCurve"};
Event<glm::vec4> EventManager::OnChangePlatformColor{"OnChangePlatformColor"};
Event<glm::vec4> EventManager::OnChangePointColor{"OnChangePointColor"};
Event<float> EventManager::OnPointScale{"OnPointScale"};
Event<float, bool> EventManager::OnMotionBlur{"OnMotionBlur"};
Event<float> EventManager::OnSetSpeed{"OnSetSpeed"};
Event<const AddSpeed&> EventManager::OnSetAddSpeed{"OnSetAddSpeed"};
Event<std::int32_t> EventManager::OnSetPoint{"OnSetPoint"};
Event<engine::GameObject*> EventManager::OnAddOnePoint{"OnAddOnePoint"};
Event<engine::GameObject*> EventManager::OnDesactivatePointTrigger{"OnDesactivatePointTrigger"};
Event<std::int32_t> EventManager::OnSetComboCount{"OnSetComboCount"};

void EventManager::DOAnimIntroEvent(AnimIntro g) {
    OnAnimIntroEvent.Raise(g);
}
void EventManager::DOAnimFailEvent(AnimFail g) {
    OnAnimFailEvent.Raise(g);
}
void EventManager::DOPlayerStartEvent() {
    OnPlayerStartEvent.Raise();
}
void EventManager::DOPlayerJumpEvent() {
    OnPlayerJumpEvent.Raise();
}
void EventManager::DOGetPointEvent() {
    OnGetPointEvent.Raise();
}

void EventManager::DOReloadSceneEvent() {
    OnReloadSceneEvent.Raise();
    // Comes after the raise, so the reload event goes out while the old scene is still loaded.
    // Each call starts its own wait.
    SceneReloadAction::Schedule(reloadDelay);
}

void EventManager::DODespawnPlatformEvent() {
    OnDespawnPlatformEvent.Raise();
}
void EventManager::DOCurve(TCurve c) {
    OnChangeCurve.Raise(c);
}
void EventManager::DOPlatformColor(glm::vec4 c) {
    OnChangePlatformColor.Raise(c);
}
void EventManager::DOPointColor(glm::vec4 c) {
    OnChangePointColor.Raise(c);
}
void EventManager::DOPointScale(float scale) {
    OnPointScale.Raise(scale);
}
void EventManager::DOMotionBlur(float f, bool enabled) {
    OnMotionBlur.Raise(f, enabled);
}
void EventManager::DOSetSpeed(float speed) {
    OnSetSpeed.Raise(speed);
}
// The payload travels by reference, so a handler that needs it after the raise has to copy it.
void EventManager::DOSetAddSpeed(const AddSpeed& addSpeed) {
    OnSetAddSpeed.Raise(addSpeed);
}
void EventManager::DOSetPoint(std::int32_t point) {
    OnSetPoint.Raise(point);
}
void EventManager::DOAddOnePoint(engine::GameObject* pointTrigger) {
    OnAddOnePoint.Raise(pointTrigger);
}
void EventManager::DODesactivatePointTrigger(engine::GameObject* pointTrigger) {
    OnDesactivatePointTrigger.Raise(pointTrigger);
}
void EventManager::DOSetComboCount(std::int32_t comboCount) {
    OnSetComboCount.Raise(comboCount);
}

}  // namespace base
