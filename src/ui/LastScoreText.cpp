#include "ui/LastScoreText.h"

#include "base/EventManager.h"
#include "base/Utils.h"

std::int32_t LastScoreText::StoredScore() const { return Utils::lastScore(); }

void LastScoreText::Subscribe() { _pointSub = EventManager::OnSetPoint.Connect(this, &LastScoreText::OnSetPoint); }

void LastScoreText::OnSetPoint(std::int32_t p) { point = p; }
