#include "ui/LastScoreText.h"

#include <string>

#include "base/EventManager.h"
#include "base/Utils.h"

void LastScoreText::Init() {
    ActivateText(true);
    Write("Last: " + std::to_string(Utils::lastScore()));
}

void LastScoreText::Awake() {
    ResolveText();
    Init();
}

void LastScoreText::OnEnable() {
    EventManager::OnAnimFailEvent.Subscribe(this, &LastScoreText::OnAnimFailEvent);
    EventManager::OnSetPoint.Subscribe(this, &LastScoreText::OnSetPoint);
    Init();
}

void LastScoreText::Start() {
    Init();
}

void LastScoreText::OnDisable() {
    EventManager::OnAnimFailEvent.Unsubscribe(this, &LastScoreText::OnAnimFailEvent);
    EventManager::OnSetPoint.Unsubscribe(this, &LastScoreText::OnSetPoint);
}

void LastScoreText::OnSetPoint(std::int32_t p) {
    point = p;
}

void LastScoreText::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    ActivateText(true);
    Write("Last: " + std::to_string(point));
}
