#pragma once
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Routine.h"

namespace core {

/// Carries the player's rig forward along its own +z axis once the run has started, at the
/// velocity the speed value gives, until the run is lost.
class MoveForward : public base::MonoBehaviorHelper {
public:
    /// The last speed value received; 0 until the first one arrives.
    float pointSpeed = 0.0f;

    void OnEnable() override;

    /// Bus handler: remembers the speed value for the next motion steps.
    void OnSetSpeed(float speed);
    /// Bus handler: the run starts, so the motion starts (once).
    void OnPlayerStartEvent();
    /// Bus handler: the run is lost, so the motion stops where it is.
    void OnAnimFailEvent(base::AnimFail g);

    /// One motion step per frame, scaled by the frame's game time, without end.
    engine::Routine CoUpdate();

private:
    // Released right after each OnDisable.
    base::Subscription _speedSub, _startSub, _failSub;
};

}  // namespace core
