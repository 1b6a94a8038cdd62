#pragma once
#include <array>

namespace settings {

/// Keeps the background's beat flashes gentle for players who turned on "Reduce flashing":
/// at most kMaxPulsesPerSecond pulses start in any second of real time, and a pulse rises to
/// kPeakAlpha instead of full opacity (the images keep their colour; only their opacity, and
/// so the brightness of the flash, is capped). With the setting off it admits everything.
///
/// The beat visuals ask AllowPulse() before each image pulse and fade to PeakAlpha().
class FlashLimiter {
public:
    static constexpr int kMaxPulsesPerSecond = 3;
    /// Highest opacity of a pulse while flashing is reduced.
    static constexpr float kPeakAlpha = 0.35f;

    /// True when a pulse may start at `now` (seconds): fewer than kMaxPulsesPerSecond were
    /// admitted in the second before it. An admitted pulse is counted.
    bool Admit(double now);

    /// The game's limiter on the real-time clock: true when "Reduce flashing" is off, else Admit.
    static bool AllowPulse();
    /// The opacity a pulse rises to: 1, or kPeakAlpha while flashing is reduced.
    static float PeakAlpha();

private:
    // Start times of the last admitted pulses, oldest first.
    std::array<double, kMaxPulsesPerSecond> recent_{};
    int count_ = 0;
};

}  // namespace settings
