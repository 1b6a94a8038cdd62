/*
 * Shows the point count and shakes it when points come in. Awake must record the resting position
 * before any shake moves the text, because each shake ends with a short move back to that
 * position.
 */
#include "ui/ScoreText.h"

#include <string>

#include "base/EventManager.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace ui {

void ScoreText::Awake() {
    ResolveText();
    if (engine::Text* t = text.get()) defaultPosition = t->transform()->localPosition();
}

void ScoreText::Start() {
    OnSetPoint(0);
    ActivateText(true);
}

void ScoreText::OnEnable() {
    _startSub = base::EventManager::OnPlayerStartEvent.Connect(this, &ScoreText::OnPlayerStartEvent);
    _pointSub = base::EventManager::OnSetPoint.Connect(this, &ScoreText::OnSetPoint);
}

void ScoreText::OnSetPoint(std::int32_t p) {
    point = p;
    Write(std::to_string(p));
    engine::Text* t = text.get();
    // The reset to 0 in Start writes the number without a shake.
    if (p == 0 || !t) return;
    engine::Transform* rect = t->transform();
    // A copy, so the completion callback needs no access to this component.
    const glm::vec3 home = defaultPosition;
    engine::Tweens::DOShakePosition(rect, 0.2f, glm::vec3(0.0f, 0.0f, -10.0f), 100, 90.0f, false, true)
        .OnComplete([rect, home] { engine::Tweens::DOLocalMove(rect, home, 0.1f); });
}

void ScoreText::OnPlayerStartEvent() {
    ActivateText(true);
}

}  // namespace ui
