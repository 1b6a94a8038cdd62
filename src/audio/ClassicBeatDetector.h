#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class AudioSource;
}

namespace audio {

/// The Classic beat rules: the music's spectrum cut into logarithmic bands, an onset per band
/// when its energy stands out of the band's recent history, and a pass's beat kinds read from
/// which groups of bands fired together.
///
/// Every tunable of the rules is a named constant below or a row of kRules, so that tuning
/// one means changing one line.
class ClassicBeatDetector {
public:
    /// Spectrum values per channel; the platform's spectrum spans 0 to half the output rate.
    static constexpr int kSpectrumSize = 1024;
    /// Room for bands; only bandCount() of them are used (27 at 44.1 and 48 kHz).
    static constexpr int kMaxBands = 50;
    /// Passes each band remembers. Prime, so that the one shared write cursor (which moves by
    /// bandCount() − 1 cells a pass) still visits every cell of every row.
    static constexpr int kHistoryCells = 43;
    /// Every octave is cut into this many bands of equal width.
    static constexpr int kBandsPerOctave = 3;
    /// Octaves are halved from a quarter of the output rate down to this frequency, in Hz.
    static constexpr float kLowestOctaveHz = 60.0f;
    /// The band layout of 8000 Hz, kept for lower output rates, where the mid rule would need
    /// no onset at all.
    static constexpr int kMinBands = 21;
    static constexpr int kMinOctaves = 7;
    /// Game-clock seconds after a band's onset during which it cannot fire again.
    static constexpr float kDeadTimeSeconds = 0.05f;

    /// How loud a band must be against the mean of its history, and in absolute terms, to fire.
    /// Bands up to lastBand use these values; the last row holds for all higher bands.
    struct OnsetThreshold {
        int lastBand;
        float timesHistoryMean;
        float floor;
    };
    static constexpr std::array<OnsetThreshold, 3> kOnsetThresholds{{
        {6, 2.0f, 0.003f},
        {19, 3.0f, 0.001f},
        {kMaxBands, 4.0f, 0.001f},
    }};

    /// A beat kind's rule: at least `needed` onsets among its bands. Where a rule's bands lie
    /// depends on the band count, so each bound is given as a function of it.
    struct BeatRule {
        int flag;                     // the TempoType flag the rule gives
        int (*firstBand)(int bands);  // inclusive
        int (*lastBand)(int bands);   // inclusive
        int (*needed)(int first, int last);
    };
    /// Bass: 2 of bands 1 .. 6. Mid: (last − first) / 3 of bands 8 .. bands − 5 (no + 1, so 4 of
    /// 15 with 27 bands). High: 1 of the last six bands. Mid and high overlap by two bands.
    static const std::array<BeatRule, 3> kRules;

    /// The band layout for the output rate, a cleared history, and every band's last onset at
    /// `now`, so that none fires during the first kDeadTimeSeconds.
    void Setup(float rate, float now);
    /// One pass at game clock `now`: the spectra of both channels of the window ending
    /// `windowEndShift` frames after the heard sample, the band energies, the onsets, and the
    /// TempoType flags of the rules that hold (any combination).
    int Pass(const engine::AudioSource* source, float now, std::int64_t windowEndShift);

    int bandCount() const { return _bandCount; }
    int octaveCount() const { return _octaveCount; }

    // The stages of a pass, open to tests that set the spectra by hand.
    /// The louder channel's mean magnitude over each band's bins.
    void ComputeBandEnergies();
    /// Each band from 1 up fires or not (band 0 never does), and its energy enters the history.
    void DetectOnsets(float now);
    /// The OR of the flags of the rules that hold for the latest onsets.
    int BeatFlags() const;

    /// Spectrum bin of frequency `hz` (0 .. size / 2 − 1): each bin is read as rate / size wide,
    /// so the bands reach only the lower half of the spectrum, a quarter of the output rate.
    static int BinOfFrequency(float rate, int size, float hz);
    /// True when at least `needed` of flags[first] .. flags[last] are set; an empty range counts 0.
    static bool AtLeastFired(const bool* flags, int first, int last, int needed);
    /// The OR of the flags of the rules that hold for these band onsets with `bands` bands.
    static int RuleFlags(int bands, const bool* onsets);

    std::vector<float> spectrumLeft, spectrumRight;
    std::array<float, kMaxBands> bandEnergy{};
    std::array<bool, kMaxBands> fired{};
    /// The history cells counted as filled, and the one write cursor shared by all bands. Both
    /// advance once per evaluated band, not once per pass (bandCount() − 1 times a pass), so the
    /// first passes' means include cells still cleared and fire more easily.
    int filledCells = 0;
    int historyCursor = 0;

private:
    float MeanMagnitude(float fromHz, float toHz, const std::vector<float>& spectrum) const;
    static const OnsetThreshold& ThresholdOf(int band);

    float _rate = 48000.0f;
    int _octaveCount = 0;
    int _bandCount = 0;
    std::array<std::array<float, kHistoryCells>, kMaxBands> _energyHistory{};
    std::array<float, kMaxBands> _lastOnset{};
};

}  // namespace audio
