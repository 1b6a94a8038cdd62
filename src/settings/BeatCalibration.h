#pragma once
#include <optional>
#include <string>
#include <vector>

namespace settings {

/// Finding the beat offset from the player tapping along with a steady click.
///
/// Each tap is taken as its distance from the nearest click, in seconds as heard: positive when
/// the tap comes after the click. A player whose sound reaches them late taps late by as much,
/// which is what the beat offset means (PlayerSettings::beatOffsetMs: milliseconds by which the
/// sound arrives late), so taps 40 ms late give +40 ms. The offset is the median of the taps,
/// rounded to the offset's step and kept within its range: a tap or two far off (a missed click,
/// a double tap) do not move it. Taps farther than kFarthestTapSeconds from every click stand
/// between two clicks and are not counted.
class BeatCalibration {
public:
    /// Time between clicks (120 per minute).
    static constexpr double kClickPeriodSeconds = 0.5;
    /// Taps after which the calibration is done.
    static constexpr int kTapsWanted = 10;
    /// Fewest taps that give an offset.
    static constexpr int kFewestTaps = 6;
    /// Clicks after which the calibration ends however many taps came.
    static constexpr int kMostClicks = 24;
    /// Farthest a counted tap may be from its click.
    static constexpr double kFarthestTapSeconds = 0.2;

    /// The signed distance of a moment from the nearest click, for clicks every period seconds
    /// from 0 on (before the first click: from it), in −period/2 .. period/2.
    static double FromNearestClick(double secondsSinceFirstClick, double period = kClickPeriodSeconds);

    /// Adds a tap at `secondsSinceFirstClick` (as heard); false when it is not counted (before
    /// the first click by more than kFarthestTapSeconds, or between two clicks).
    bool AddTap(double secondsSinceFirstClick);
    /// Counted taps.
    int taps() const { return static_cast<int>(_offsets.size()); }
    /// True once kTapsWanted taps are counted.
    bool complete() const { return taps() >= kTapsWanted; }
    /// The counted taps' distances from their clicks, in seconds, in the order tapped.
    const std::vector<double>& offsets() const { return _offsets; }
    /// The median offset in milliseconds, rounded to the beat offset's step and clamped to its
    /// range; nothing with fewer than kFewestTaps taps.
    std::optional<int> OffsetMs() const;
    /// The median before rounding (seconds), nothing without taps.
    std::optional<double> MedianSeconds() const;

private:
    std::vector<double> _offsets;
};

/// A beat offset as the settings show it: "+40 ms", "−30 ms" (with a minus sign), "0 ms".
std::string BeatOffsetText(int offsetMs);

}  // namespace settings
