#pragma once
#include <cstdint>

#include "ui/ScoreLineText.h"

namespace ui {

/// "Last: N": the previous run's score until the run in progress is lost, then that run's.
class LastScoreText : public ScoreLineText {
public:
    LastScoreText() : ScoreLineText("Last") {}

    /// The run's latest point count.
    std::int32_t point = 0;

    void OnSetPoint(std::int32_t p);

protected:
    std::int32_t StoredScore() const override;
    std::int32_t ScoreOfLostRun() const override { return point; }
    void Subscribe() override;

private:
    // Released right after each OnDisable.
    base::Subscription _pointSub;
};

}  // namespace ui
