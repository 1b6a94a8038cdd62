#include "ui/BestScoreText.h"

#include "base/Utils.h"

std::int32_t BestScoreText::StoredScore() const { return Utils::bestScore(); }
