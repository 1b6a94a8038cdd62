#pragma once
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace Quorvel::Kestrune {

/// The run's button press: grows while hovered, and on a click shrinks for 0.1 s, grows back
/// for 0.1 s and only then raises its action. Clicks during those 0.2 s are ignored.
class ButtonTransitionAnimation : public engine::Component, public engine::PointerHandler {
public:
    /// The button's action, raised after the press animation.
    engine::UiEvent Onclicked;
    /// A press animation is running.
    bool isClicked = false;
    /// Rest scale, the local x scale on waking.
    float sizeDefault = 1.0f;

    /// Hover scale.
    float sizeUp() const { return sizeDefault * 1.2f; }
    /// Pressed scale.
    float sizeDown() const { return sizeDefault * 0.8f; }

    void OnPointerClick() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;

    void Awake() override;
    void OnEnable() override;

private:
    void ScaleTo(float size);
    engine::Tween scaleTween_;
};

}  // namespace Quorvel::Kestrune
