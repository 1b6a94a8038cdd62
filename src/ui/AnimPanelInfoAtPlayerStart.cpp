/*
 * Turns a panel about its vertical axis between a hidden and a flat pose, driven by two events it
 * connects to on enabling.
 */
#include "ui/AnimPanelInfoAtPlayerStart.h"

#include "base/EventManager.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

using namespace base;

namespace ui {

namespace {
constexpr float kSwingSeconds = 1.0f;
}

void AnimPanelInfoAtPlayerStart::Awake() {
    transform()->SetLocalEulerAngles({0.0f, hiddenAngle(), 0.0f});
}

void AnimPanelInfoAtPlayerStart::OnEnable() {
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &AnimPanelInfoAtPlayerStart::OnPlayerStartEvent);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &AnimPanelInfoAtPlayerStart::OnAnimFailEvent);
}

void AnimPanelInfoAtPlayerStart::OnPlayerStartEvent() {
    // Released before the swing, so a further start event does nothing until OnEnable connects
    // again.
    _startSub.Release();
    engine::Tweens::DOLocalRotate(transform(), {0.0f, 0.0f, 0.0f}, kSwingSeconds).SetEase(engine::Ease::OutBack);
}

void AnimPanelInfoAtPlayerStart::OnAnimFailEvent(AnimFail g) {
    // Other failure values return before the release, so the panel keeps waiting for start.
    if (g != AnimFail::start) return;
    _failSub.Release();
    engine::Tweens::DOLocalRotate(transform(), {0.0f, hiddenAngle(), 0.0f}, kSwingSeconds)
        .SetEase(engine::Ease::OutBack);
}

}  // namespace ui
