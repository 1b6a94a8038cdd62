#pragma once
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "ui/UIHelper.h"

/// "Best: N" with the stored best score; refreshed whenever it is shown and at the end of the
/// failure sequence.
class BestScoreText : public UIHelper {
public:
    /// Shows the text with the stored best score.
    void Init();
    void OnAnimFailEvent(AnimFail g);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    // Released right after each OnDisable.
    Subscription _failSub;
};
