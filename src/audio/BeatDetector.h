#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/ClassicBeatDetector.h"
#include "audio/OnsetTracker.h"
#include "audio/TempoType.h"
#include "settings/BeatSync.h"

namespace engine {
class AudioSource;
}

namespace audio {

/// The analysis half of the background animator: each frame's beats, found by the chosen
/// detector (Classic's band rules or Tight's onset tracker) and reported in order.
///
/// Kept apart from the component so that a run and the offline analyser share one loop.
///
/// The spectra a pass reads are centred on the sample heard at that moment
/// (moved by the player's beat offset), so an onset is judged when it is heard, not when the
/// whole window has passed it.
class BeatDetector {
public:
    /// Largest beat offset either way, in seconds.
    static constexpr float kMaxOffsetSeconds = 0.15f;

    /// Tight (the default) or Classic; see settings::BeatSync.
    settings::BeatSync mode = settings::BeatSync::Tight;
    /// Seconds by which the sound reaches the player later than the output is mixed (wireless
    /// headphones): the detector reads that much earlier in the song, so beats land later.
    /// Clamped to ±kMaxOffsetSeconds.
    float beatOffsetSeconds = 0.0f;

    /// Set-up at creation: both detectors for the output rate, with every Classic band's last
    /// onset at `now` so that none fires during its first dead time.
    void Setup(float rate, float now);
    /// One full pass over the source at game clock `now`; returns its flags.
    int Pass(const engine::AudioSource* source, float now);
    /// The passes of one frame; each beat is reported (and traced as a "beat" record) at once.
    /// Classic: passes repeat while each gives exactly one kind. Tight: one pass, reporting bass,
    /// mid and high in that order when the heard sample has reached an onset of theirs that the
    /// tracker found ahead of it (each kind then waits its hold: OnsetTracker::kBassHold, kMidHold,
    /// kHighHold). Returns the passes run.
    int RunFrame(const engine::AudioSource* source, float now, const std::function<void(TempoType)>& onBeat);

    /// Classic: the band onsets and beat rules of every pass.
    audio::ClassicBeatDetector classic;
    /// Tight: the onsets found ahead of the heard sample.
    OnsetTracker tracker;

private:
    // Tight's frame: the kinds whose onset the heard sample has reached, each reported once.
    void RunTight(const engine::AudioSource* source, const std::function<void(TempoType)>& onBeat);
    // The beat offset in frames of the output.
    std::int64_t OffsetFrames() const;
    void Report(TempoType kind, const std::function<void(TempoType)>& onBeat) const;
    // Frames from the heard sample to the end of a centred window of `size` samples.
    std::int64_t WindowEnd(std::size_t size) const;
    // Tight: the read point of the frame before, to know a frame's length.
    float _rate = 48000.0f;
    std::int64_t _lastRead = 0;
    bool _haveLastRead = false;
};

}  // namespace audio
