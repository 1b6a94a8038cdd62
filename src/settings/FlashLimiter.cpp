/*
 * Limits how often and how brightly pulses flash, reading the setting on each call and sharing one
 * limiter that a world clear resets.
 */
#include "settings/FlashLimiter.h"

#include <algorithm>

#include "engine/ClearedWithWorld.h"
#include "engine/Time.h"
#include "settings/PlayerSettings.h"

namespace settings {
namespace {
FlashLimiter& Shared() {
    return engine::ClearedWithWorld<FlashLimiter>();
}
}  // namespace

bool FlashLimiter::Admit(double now) {
    if (count_ == kMaxPulsesPerSecond) {
        // With pulses admitted at 0.0, 0.2 and 0.4, one at 0.9 is refused and one at 1.0 drops the
        // oldest.
        if (now - recent_[0] < 1.0) return false;
        std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
        --count_;
    }
    recent_[static_cast<std::size_t>(count_++)] = now;
    return true;
}

bool FlashLimiter::AllowPulse() {
    if (!PlayerSettings::ReduceFlashing()) return true;
    return Shared().Admit(engine::Time::realtimeSinceStartup());
}

float FlashLimiter::PeakAlpha() {
    return PlayerSettings::ReduceFlashing() ? kPeakAlpha : 1.0f;
}

}  // namespace settings
