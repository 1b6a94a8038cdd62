/*
 * Writes a labelled score at each lifecycle step and again when the failure sequence ends.
 * Subclasses supply both numbers, and Subscribe lets them add their own events on each enable.
 */
#include "ui/ScoreLineText.h"

#include <string>

#include "base/EventManager.h"

using namespace base;

namespace ui {

void ScoreLineText::WriteScore(std::int32_t score) {
    ActivateText(true);
    Write(std::string(_label) + ": " + std::to_string(score));
}

void ScoreLineText::Init() {
    WriteScore(StoredScore());
}

void ScoreLineText::Awake() {
    ResolveText();
    Init();
}

void ScoreLineText::OnEnable() {
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &ScoreLineText::OnAnimFailEvent);
    Subscribe();
    Init();
}

void ScoreLineText::Start() {
    Init();
}

void ScoreLineText::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    // Released before the write; the next OnEnable connects it again.
    if (StopsAfterFailure()) _failSub.Release();
    WriteScore(ScoreOfLostRun());
}

}  // namespace ui
