#include "ui/BestScoreText.h"

#include <string>

#include "base/EventManager.h"
#include "base/Utils.h"

void BestScoreText::Init() {
    ActivateText(true);
    Write("Best: " + std::to_string(Utils::bestScore()));
}

void BestScoreText::Awake() {
    ResolveText();
    Init();
}

void BestScoreText::OnEnable() {
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &BestScoreText::OnAnimFailEvent);
    Init();
}

void BestScoreText::Start() {
    Init();
}

void BestScoreText::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    _failSub.Release();
    ActivateText(true);
    // By now the session has stored the best score including the run just lost.
    Write("Best: " + std::to_string(Utils::bestScore()));
}
