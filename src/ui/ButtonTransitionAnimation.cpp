#include "ui/ButtonTransitionAnimation.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

namespace Quorvel::Kestrune {
namespace {
constexpr float kHoverSeconds = 0.3f;
constexpr float kPressHalfSeconds = 0.1f;
}  // namespace

void ButtonTransitionAnimation::Awake() {
    sizeDefault = transform()->localScale().x;
}

void ButtonTransitionAnimation::OnEnable() {
    // A press cut short by hiding the button must not leave it dead when it is shown again.
    isClicked = false;
}

void ButtonTransitionAnimation::ScaleTo(float size) {
    scaleTween_.Kill();
    scaleTween_ = engine::Tweens::DOScale(transform(), size, kHoverSeconds);
}

void ButtonTransitionAnimation::OnPointerEnter() {
    if (!isClicked) ScaleTo(sizeUp());
}

void ButtonTransitionAnimation::OnPointerExit() {
    if (!isClicked) ScaleTo(sizeDefault);
}

void ButtonTransitionAnimation::OnPointerClick() {
    if (isClicked) return;
    isClicked = true;
    scaleTween_.Kill();
    engine::Handle<ButtonTransitionAnimation> me(this);
    scaleTween_ = engine::Tweens::DOScale(transform(), sizeDown(), kPressHalfSeconds).OnComplete([me] {
        ButtonTransitionAnimation* b = me.get();
        if (!b) return;
        b->scaleTween_ = engine::Tweens::DOScale(b->transform(), b->sizeDefault, kPressHalfSeconds).OnComplete([me] {
            ButtonTransitionAnimation* button = me.get();
            if (!button) return;
            if (button->Onclicked.listenerCount() > 0) button->Onclicked.Invoke();
            // The action may have destroyed the button (a scene reload is queued, not immediate).
            if (ButtonTransitionAnimation* still = me.get()) still->isClicked = false;
        });
    });
}

}  // namespace Quorvel::Kestrune
