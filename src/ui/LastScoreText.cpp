/*
 * Supplies the stored last score and records each reported point count, which ScoreOfLostRun later
 * returns.
 */
#include "ui/LastScoreText.h"

#include "base/EventManager.h"
#include "base/Utils.h"

namespace ui {

std::int32_t LastScoreText::StoredScore() const {
    return base::Utils::lastScore();
}

void LastScoreText::Subscribe() {
    _pointSub = base::EventManager::OnSetPoint.Connect(this, &LastScoreText::OnSetPoint);
}

void LastScoreText::OnSetPoint(std::int32_t p) {
    point = p;
}

}  // namespace ui
