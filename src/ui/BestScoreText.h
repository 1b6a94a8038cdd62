#pragma once
#include "ui/ScoreLineText.h"

namespace ui {

/// "Best: N" with the stored best score; refreshed whenever it is shown and at the end of the
/// failure sequence, after which it stops listening.
class BestScoreText : public ScoreLineText {
public:
    BestScoreText() : ScoreLineText("Best") {}

protected:
    std::int32_t StoredScore() const override;
    // By the end of the failure sequence the session has stored the best score including the
    // run just lost.
    std::int32_t ScoreOfLostRun() const override { return StoredScore(); }
    bool StopsAfterFailure() const override { return true; }
};

}  // namespace ui
