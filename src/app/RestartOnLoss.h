#pragma once
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "engine/Component.h"

/// With --restart-on-loss: once a lost run's fall has ended, restarts the run the way the
/// restart button does (EventManager::DOReloadSceneEvent), so a headless soak plays run after run.
class RestartOnLoss : public engine::Component {
public:
    void OnEnable() override;

private:
    void OnAnimFailEvent(base::AnimFail g);
    // Released right after each OnDisable.
    base::Subscription _failSub;
};
