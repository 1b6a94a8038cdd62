/*
 * Tracks the held side and the run's clock, and turns both into the cards' colour and opacity.
 * Touches and the start event only set state; Update advances the clock and the fade, and Apply
 * writes the result to both cards. Leaving is one-way: nothing here resets _leaving or raises
 * _alpha again.
 */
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
    _started = true;
    _sinceStart = 0.0f;
}

void HoldHints::OnTouched(TouchDirection direction) {
    _held = direction;
    // The tap that starts the run hops nowhere; holds from the first step's time on do.
    if (_started && _sinceStart >= firstHopSeconds) {
        if (direction == TouchDirection::left) _hoppedLeft = true;
        if (direction == TouchDirection::right) _hoppedRight = true;
    }
    Apply();
}

void HoldHints::Update() {
    if (_started) {
        // Real time: slow motion does not keep the cards up longer.
        _sinceStart += engine::Time::unscaledDeltaTime();
        if ((_hoppedLeft && _hoppedRight) || _sinceStart >= showSeconds) _leaving = true;
    }
    // At 0.6 seconds of fade, a frame of 0.06 seconds takes off 0.1. A fade time of zero or less
    // hides the cards at once instead of dividing by it.
    if (_leaving && _alpha > 0.0f)
        _alpha = fadeSeconds > 0.0f ? std::max(_alpha - engine::Time::unscaledDeltaTime() / fadeSeconds, 0.0f) : 0.0f;
    Apply();
}

void HoldHints::Apply() {
    for (auto [card, side] : {std::pair{&left, TouchDirection::left}, std::pair{&right, TouchDirection::right}}) {
        if (engine::CanvasGroup* g = card->group.get()) g->alpha = _alpha;
        if (engine::Image* face = card->face.get()) face->color = _held == side ? litColour : restColour;
    }
}

}  // namespace ui
