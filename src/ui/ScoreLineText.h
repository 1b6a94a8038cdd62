#pragma once
#include <cstdint>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "ui/UIHelper.h"

namespace ui {

/// A "Label: N" score line: it shows its stored score whenever it is woken, enabled or started,
/// and the score of the run just lost once the failure sequence has ended.
class ScoreLineText : public UIHelper {
public:
    /// Shows the line with the stored score.
    void Init();
    void OnAnimFailEvent(base::AnimFail g);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

protected:
    /// `label` is the text before the score ("Best", "Last").
    explicit ScoreLineText(const char* label) : _label(label) {}
    /// The score stored in the preferences.
    virtual std::int32_t StoredScore() const = 0;
    /// The score to show once the failure sequence has ended.
    virtual std::int32_t ScoreOfLostRun() const = 0;
    /// True when the line stops listening for the failure sequence after its end.
    virtual bool StopsAfterFailure() const { return false; }
    /// The line's further subscriptions, made each time it is enabled.
    virtual void Subscribe() {}

private:
    void WriteScore(std::int32_t score);

    const char* _label;
    // Released right after each OnDisable.
    base::Subscription _failSub;
};

}  // namespace ui
