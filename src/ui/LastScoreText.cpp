/*
 * Shows the stored last score until the failure sequence ends, then the newest point count
 * received from the event bus.
 */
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
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &LastScoreText::OnAnimFailEvent);
    _pointSub = EventManager::OnSetPoint.Connect(this, &LastScoreText::OnSetPoint);
    Init();
}

void LastScoreText::Start() {
    Init();
}

void LastScoreText::OnSetPoint(std::int32_t p) {
    point = p;
}

void LastScoreText::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    ActivateText(true);
    // Uses the count kept by OnSetPoint, so this text does not depend on the stored last score
    // being updated first.
    Write("Last: " + std::to_string(point));
}
