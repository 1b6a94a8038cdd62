#include "ui/HoldHints.h"

#include <algorithm>
#include <utility>

#include "base/EventManager.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace base;

namespace ui {

void HoldHints::OnEnable() {
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &HoldHints::OnPlayerStartEvent);
    _touchSub = InputTouch::OnTouched.Connect(this, &HoldHints::OnTouched);
    Apply();
}

void HoldHints::OnPlayerStartEvent() {
    started_ = true;
    sinceStart_ = 0.0f;
}

void HoldHints::OnTouched(TouchDirection direction) {
    held_ = direction;
    // The tap that starts the run hops nowhere; holds from the first step's time on do.
    if (started_ && sinceStart_ >= firstHopSeconds) {
        if (direction == TouchDirection::left) hoppedLeft_ = true;
        if (direction == TouchDirection::right) hoppedRight_ = true;
    }
    Apply();
}

void HoldHints::Update() {
    if (started_) {
        // Real time: slow motion does not keep the cards up longer.
        sinceStart_ += engine::Time::unscaledDeltaTime();
        if ((hoppedLeft_ && hoppedRight_) || sinceStart_ >= showSeconds) leaving_ = true;
    }
    if (leaving_ && alpha_ > 0.0f)
        alpha_ = fadeSeconds > 0.0f ? std::max(alpha_ - engine::Time::unscaledDeltaTime() / fadeSeconds, 0.0f) : 0.0f;
    Apply();
}

void HoldHints::Apply() {
    for (auto [card, side] : {std::pair{&left, TouchDirection::left}, std::pair{&right, TouchDirection::right}}) {
        if (engine::CanvasGroup* g = card->group.get()) g->alpha = alpha_;
        if (engine::Image* face = card->face.get()) face->color = held_ == side ? litColour : restColour;
    }
}

}  // namespace ui
