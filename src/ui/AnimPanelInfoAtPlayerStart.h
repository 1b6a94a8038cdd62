#pragma once
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "engine/Component.h"

namespace ui {

/// An information panel that swings into view about the vertical axis when the run starts and
/// swings out again when it is lost.
class AnimPanelInfoAtPlayerStart : public engine::Component {
public:
    /// Swings from the right (hidden at +90°) instead of the left (hidden at −90°).
    bool isRight = false;

    /// The hidden turn about the vertical axis, in degrees.
    float hiddenAngle() const { return isRight ? 90.0f : -90.0f; }

    void OnPlayerStartEvent();
    void OnAnimFailEvent(base::AnimFail g);

    void Awake() override;
    void OnEnable() override;

private:
    // Released right after each OnDisable.
    base::Subscription _startSub, _failSub;
};

}  // namespace ui
