#pragma once
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "ui/UIHelper.h"

namespace ui {

/// A pop-up that flashes each point-induced speed change ("-2.6"): fades in, swells and comes
/// forward, settles back, then fades out. A new change restarts it.
class SpeedAddText : public UIHelper {
public:
    /// How far the pop-up swells at its peak (a scene setting; the run's HUD keeps it small, next
    /// to the speed value).
    float peakScale = 5.0f;

    /// Stops the pop-up: normal size, at depth 0, invisible.
    void Reset();
    void OnSetAddSpeed(const base::AddSpeed& addSpeed);
    void OnPlayerStartEvent();
    void AnimFailEvent(base::AnimFail g);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void SetAlpha(float alpha);
    // Released right after each OnDisable.
    base::Subscription _startSub, _failSub, _addSpeedSub;
};

}  // namespace ui
