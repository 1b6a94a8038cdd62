#pragma once

namespace base {

/// Tuning constants and preference key names of the run.
class Constant {
public:
    Constant() = delete;

    /// Exponent of the forward-speed curve.
    static constexpr float speedpow = 0.75f;
    /// Divisor of that exponent for the ring-length curve.
    static constexpr float speedpowDiv = 1.4f;

    /// Spawn-count thresholds of the hole-pattern generator.
    static constexpr int step1 = 5;
    static constexpr int step2 = 10;
    static constexpr int step3 = 20;
    static constexpr int step4 = 40;
    static constexpr int step5 = 70;
    static constexpr int step6 = 110;
    static constexpr int step7 = 160;
    static constexpr int step8 = 220;
    static constexpr int step9 = 290;

    /// Preferences key of the last score.
    static constexpr const char* LAST_SCORE = "LAST_SCORE";
    /// Preferences key of the best score.
    static constexpr const char* BEST_SCORE = "BEST_SCORE";
};

}  // namespace base
