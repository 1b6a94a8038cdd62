#include "app/RestartOnLoss.h"

#include "base/EventManager.h"
#include "engine/Log.h"

void RestartOnLoss::OnEnable() { EventManager::OnAnimFailEvent.Subscribe(this, &RestartOnLoss::OnAnimFailEvent); }

void RestartOnLoss::OnDisable() { EventManager::OnAnimFailEvent.Unsubscribe(this, &RestartOnLoss::OnAnimFailEvent); }

void RestartOnLoss::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    engine::Log::Info("The run is lost; restarting it");
    EventManager::DOReloadSceneEvent();
}
