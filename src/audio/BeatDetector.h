#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/OnsetTracker.h"
#include "audio/TempoType.h"
#include "settings/BeatSync.h"

namespace engine {
class AudioSource;
}

/// The analysis half of the background animator: band energies of the music's spectrum, an
/// onset decision per band against its recent history, and the pass's beat kinds.
///
/// Kept apart from the component so that a run and the offline analyser share one loop.
///
/// The spectra and waveforms a pass reads are centred on the sample heard at that moment
/// (moved by the player's beat offset), so an onset is judged when it is heard, not when the
/// whole window has passed it.
class BeatDetector {
public:
    static constexpr int kBands = 50;
    static constexpr int kCells = 500;
    /// Largest beat offset either way, in seconds.
    static constexpr float kMaxOffsetSeconds = 0.15f;

    /// Tight (the default) or Classic; see settings::BeatSync.
    settings::BeatSync mode = settings::BeatSync::Tight;
    /// Seconds by which the sound reaches the player later than the output is mixed (wireless
    /// headphones): the detector reads that much earlier in the song, so beats land later.
    /// Clamped to ±kMaxOffsetSeconds.
    float beatOffsetSeconds = 0.0f;

    /// Set-up at creation: sizes, the band layout for the output rate, and every band's last
    /// onset at `now` so that none fires during the first 0.05 s.
    void Setup(float rate, float now);
    /// The band layout for the output rate, and a cleared history.
    void setUptufuency();
    /// Samples the spectra and waveforms of both channels of the source (zeros without one).
    void DoAudioStuff(const engine::AudioSource* source);
    /// Band energies of the current spectra into moy: the louder channel of each band.
    void Agregate();
    /// Mean magnitude of hyre between the bins of two frequencies.
    float gerg(float ltuf, float hituf, const float* hyre) const;
    /// Running statistics of the band energies.
    void Organise();
    /// Onset decision of bands 1 .. sfg − 1 at game clock `now`, and the history update.
    void Finalise(float now);
    /// The TempoType flags of the latest pass.
    int Result() const;
    /// One full pass over the source at game clock `now`; returns its flags.
    int Pass(const engine::AudioSource* source, float now);
    /// The passes of one frame; each beat is reported (and traced as a "beat" record) at once.
    /// Classic: passes repeat while each gives exactly one kind. Tight: one pass, reporting bass,
    /// mid and high in that order when the heard sample has reached an onset of theirs that the
    /// tracker found ahead of it (each kind then waits its hold: OnsetTracker::kBassHold, kMidHold,
    /// kHighHold). Returns the passes run.
    int RunFrame(const engine::AudioSource* source, float now, const std::function<void(TempoType)>& onBeat);

    int nh = 0;
    int ch = 0;
    std::array<float, kCells> eh{};
    std::array<float, kCells> mh{};
    int sommeur = 0;
    std::array<float, kBands> jyiu{};
    std::array<float, kBands> jyiv{};
    int ctr = 0;
    int sfg = 0;
    float tauxDEchantillonnage = 48000.0f;
    int moyenO = 3;
    std::vector<float> sp0, sp1, f0, f1;
    std::array<std::array<float, kCells>, kBands> fh{};
    std::array<std::array<float, kCells>, kBands> mdh{};
    std::array<float, kBands> moy{};
    std::array<bool, kBands> ees{};
    int jte = 43;
    int dza = 1024;
    int kg = 0;
    std::array<float, kBands> regG{};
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
    std::int64_t lastRead_ = 0;
    bool haveLastRead_ = false;
};
