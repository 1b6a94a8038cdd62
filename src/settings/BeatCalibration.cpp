/*
 * Turns taps along a steady click into a beat offset: AddTap reduces each tap to its signed
 * distance from a click and keeps the near ones, and OffsetMs takes their median, rounds and
 * clamps it.
 */
#include "settings/BeatCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "settings/PlayerSettings.h"

namespace settings {

double BeatCalibration::FromNearestClick(double secondsSinceFirstClick, double period) {
    // Measured from the first click without rounding, as no click precedes it: a tap at -0.4 s
    // stays -0.4 and is refused, where rounding would count it as 0.1 late.
    if (secondsSinceFirstClick <= 0.0) return secondsSinceFirstClick;
    // With a period of 0.5, a tap at 0.54 s gives round(1.08) = 1, so 0.04 s late.
    const double click = std::round(secondsSinceFirstClick / period);
    return secondsSinceFirstClick - click * period;
}

bool BeatCalibration::AddTap(double secondsSinceFirstClick) {
    if (!std::isfinite(secondsSinceFirstClick)) return false;
    const double offset = FromNearestClick(secondsSinceFirstClick);
    if (std::abs(offset) > kFarthestTapSeconds) return false;
    _offsets.push_back(offset);
    return true;
}

std::optional<double> BeatCalibration::MedianSeconds() const {
    if (_offsets.empty()) return std::nullopt;
    std::vector<double> sorted = _offsets;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}

std::optional<int> BeatCalibration::OffsetMs() const {
    if (taps() < kFewestTaps) return std::nullopt;
    // The tap minimum checked above guarantees that a median exists here.
    const double ms = *MedianSeconds() * 1000.0;
    const int step = PlayerSettings::kBeatOffsetStepMs;
    const int rounded = static_cast<int>(std::lround(ms / step)) * step;
    return std::clamp(rounded, -PlayerSettings::kMaxBeatOffsetMs, PlayerSettings::kMaxBeatOffsetMs);
}

std::string BeatOffsetText(int offsetMs) {
    const char* sign = offsetMs > 0 ? "+" : offsetMs < 0 ? "\xE2\x88\x92" : "";
    return sign + std::to_string(std::abs(offsetMs)) + " ms";
}

}  // namespace settings
