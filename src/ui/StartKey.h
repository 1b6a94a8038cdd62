#pragma once
#include "base/Event.h"
#include "engine/Component.h"

namespace ui {

/// The keyboard's way to start a run: until the run starts, Enter or Space with nothing else to
/// press (no menu has a focused control) taps the middle of the screen, as a finger would; the
/// same tap fast-forwards the intro. Taken keys (a focused control's) are left alone.
class StartKey : public engine::Component {
public:
    /// Model id of the tap's finger (above the ids touch scripts may name and the window's own).
    static constexpr int TapFinger = 100;

    void OnEnable() override;
    void Update() override;

private:
    void OnPlayerStartEvent() { _started = true; }
    bool _started = false;
    base::Subscription _startSub;
};

}  // namespace ui
