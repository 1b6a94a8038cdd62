/*
 * Supplies the stored best score for the base class's line.
 */
#include "ui/BestScoreText.h"

#include "base/Utils.h"

namespace ui {

std::int32_t BestScoreText::StoredScore() const {
    return base::Utils::bestScore();
}

}  // namespace ui
