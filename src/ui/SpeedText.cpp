/*
 * Turns speed events into a number that runs to its new value: each event starts a tween whose
 * setter rewrites the text, and the run's start sends the display back to zero.
 */
#include "ui/SpeedText.h"

#include <memory>

#include "base/EventManager.h"
#include "engine/tween/Tweens.h"

namespace ui {

namespace {
constexpr float kGlideSeconds = 0.3f;
}

void SpeedText::Awake() {
    ResolveText();
}

void SpeedText::Start() {
    GlideTo(0.0f);
}

void SpeedText::OnEnable() {
    _startSub = base::EventManager::OnPlayerStartEvent.Connect(this, &SpeedText::OnPlayerStartEvent);
    _speedSub = base::EventManager::OnSetSpeed.Connect(this, &SpeedText::OnSetSpeed);
}

void SpeedText::GlideTo(float to) {
    // Each glide keeps its own value, starting from the value the display was heading for.
    auto value = std::make_shared<float>(newSpeed);
    engine::Tweens::To(
        this, [value] { return *value; },
        [this, value](float v) {
            *value = v;
            SetSpeedText(v);
        },
        to, kGlideSeconds);
    // Has to follow the copy above, or the glide would start at its own end. With targets 10 and
    // then 12, the second glide runs from 10 even if the text still shows 4.
    newSpeed = to;
}

void SpeedText::OnSetSpeed(float speed) {
    GlideTo(speed);
}

void SpeedText::SetSpeedText(float speed) {
    Write(FormatF1(speed));
}

void SpeedText::OnPlayerStartEvent() {
    _startSub.Release();
    OnSetSpeed(0.0f);
    ActivateText(true);
}

}  // namespace ui
