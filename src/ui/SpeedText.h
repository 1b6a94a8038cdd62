#pragma once
#include "base/Event.h"
#include "ui/UIHelper.h"

namespace ui {

/// The speed value on the HUD; the shown number glides to each new value over 0.3 s.
class SpeedText : public UIHelper {
public:
    /// The value the display is heading for.
    float newSpeed = 0.0f;

    void OnSetSpeed(float speed);
    /// Writes the value with one decimal.
    void SetSpeedText(float speed);
    void OnPlayerStartEvent();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    /// A glide from the current target to `to`; glides already running carry on.
    void GlideTo(float to);
    // Released right after each OnDisable.
    base::Subscription _startSub, _speedSub;
};

}  // namespace ui
