/*
 * Waits for the fall animation to report its end, then asks for a scene reload; earlier phases are
 * ignored.
 */
#include "app/RestartOnLoss.h"

#include "base/EventManager.h"
#include "engine/Log.h"

using namespace base;

void RestartOnLoss::OnEnable() {
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &RestartOnLoss::OnAnimFailEvent);
}

void RestartOnLoss::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    engine::Log::Info("The run is lost; restarting it");
    EventManager::DOReloadSceneEvent();
}
