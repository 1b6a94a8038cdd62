#include "ui/AnimPanelInfoAtPlayerStart.h"

#include "base/EventManager.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kSwingSeconds = 1.0f;
}

void AnimPanelInfoAtPlayerStart::Awake() {
    transform()->SetLocalEulerAngles({0.0f, hiddenAngle(), 0.0f});
}

void AnimPanelInfoAtPlayerStart::OnEnable() {
    EventManager::OnPlayerStartEvent.Subscribe(this, &AnimPanelInfoAtPlayerStart::OnPlayerStartEvent);
    EventManager::OnAnimFailEvent.Subscribe(this, &AnimPanelInfoAtPlayerStart::OnAnimFailEvent);
}

void AnimPanelInfoAtPlayerStart::OnDisable() {
    EventManager::OnPlayerStartEvent.Unsubscribe(this, &AnimPanelInfoAtPlayerStart::OnPlayerStartEvent);
    EventManager::OnAnimFailEvent.Unsubscribe(this, &AnimPanelInfoAtPlayerStart::OnAnimFailEvent);
}

void AnimPanelInfoAtPlayerStart::OnPlayerStartEvent() {
    EventManager::OnPlayerStartEvent.Unsubscribe(this, &AnimPanelInfoAtPlayerStart::OnPlayerStartEvent);
    engine::Tweens::DOLocalRotate(transform(), {0.0f, 0.0f, 0.0f}, kSwingSeconds).SetEase(engine::Ease::OutBack);
}

void AnimPanelInfoAtPlayerStart::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::start) return;
    EventManager::OnAnimFailEvent.Unsubscribe(this, &AnimPanelInfoAtPlayerStart::OnAnimFailEvent);
    engine::Tweens::DOLocalRotate(transform(), {0.0f, hiddenAngle(), 0.0f}, kSwingSeconds)
        .SetEase(engine::Ease::OutBack);
}
