/*
 * Shows each speed change as a short pop-up on a text. The player's start activates that text but
 * leaves it transparent. Each speed change then writes a signed value and runs a chain of tweens
 * over alpha, scale and depth. The end of the fail animation switches the text's object off.
 */
#include "ui/SpeedAddText.h"

#include "base/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

using namespace base;

namespace ui {

namespace {
engine::Tween FadeText(engine::Text* t, float alpha, float seconds) {
    return engine::Tweens::ToAlpha(
        t, [t] { return t->color; }, [t](glm::vec4 c) { t->color = c; }, alpha, seconds);
}
}  // namespace

void SpeedAddText::Awake() {
    ResolveText();
}

void SpeedAddText::Start() {
    Reset();
}

void SpeedAddText::OnEnable() {
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &SpeedAddText::OnPlayerStartEvent);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &SpeedAddText::AnimFailEvent);
    _addSpeedSub = EventManager::OnSetAddSpeed.Connect(this, &SpeedAddText::OnSetAddSpeed);
}

void SpeedAddText::SetAlpha(float alpha) {
    if (engine::Text* t = text.get()) t->color.a = alpha;
}

void SpeedAddText::Reset() {
    engine::Text* t = text.get();
    if (!t) return;
    engine::Transform* rect = t->transform();
    // Both targets have to be killed: the fades run on the text, the scaling and movement on its
    // transform, and a leftover tween would overwrite the values set below.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(rect);
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    glm::vec3 p = rect->localPosition();
    rect->SetLocalPosition({p.x, p.y, 0.0f});
    SetAlpha(0.0f);
}

void SpeedAddText::OnSetAddSpeed(const AddSpeed& addSpeed) {
    Write((addSpeed.sign == -1 ? "-" : "+") + FormatF1(addSpeed.decrease));
    Reset();
    engine::Text* t = text.get();
    if (!t) return;
    engine::Transform* rect = t->transform();
    // The chain outlives this call; it reaches the component through a handle.
    engine::Handle<SpeedAddText> me(this);
    const float peak = peakScale;
    // The whole chain takes about 0.9 s: 0.05 fade in, 0.05 swell, 0.1 wait, 0.3 settle, 0.3 wait,
    // 0.1 fade out. The fade out hangs on the depth branch, which lasts as long as the scale
    // branch.
    FadeText(t, 1.0f, 0.05f).OnComplete([me, t, rect, peak] {
        engine::Tweens::DOScale(rect, glm::vec3(peak, peak, 0.0f), 0.05f).OnComplete([rect] {
            engine::Tweens::DOScale(rect, glm::vec3(1.0f, 1.0f, 0.0f), 0.3f).SetDelay(0.1f);
        });
        engine::Tweens::DOLocalMoveZ(rect, -20.0f, 0.05f).OnComplete([me, t, rect] {
            engine::Tweens::DOLocalMoveZ(rect, 0.0f, 0.3f).SetDelay(0.1f).OnComplete([me, t] {
                FadeText(t, 0.0f, 0.1f).SetDelay(0.3f).OnComplete([me] {
                    if (SpeedAddText* self = me.get()) self->Reset();
                });
            });
        });
    });
}

void SpeedAddText::OnPlayerStartEvent() {
    // Only the first start after an enable counts; OnEnable connects again.
    _startSub.Release();
    ActivateText(true);
    SetAlpha(0.0f);
}

void SpeedAddText::AnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    _failSub.Release();
    if (engine::Text* t = text.get()) t->gameObject()->SetActive(false);
}

}  // namespace ui
