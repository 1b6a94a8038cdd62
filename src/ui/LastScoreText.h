#pragma once
#include <cstdint>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "ui/UIHelper.h"

/// "Last: N": the previous run's score until the run in progress is lost, then that run's.
class LastScoreText : public UIHelper {
public:
    /// The run's latest point count.
    std::int32_t point = 0;

    /// Shows the text with the stored last score.
    void Init();
    void OnSetPoint(std::int32_t p);
    void OnAnimFailEvent(AnimFail g);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    // Released right after each OnDisable.
    Subscription _failSub, _pointSub;
};
