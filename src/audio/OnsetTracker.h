#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "audio/BassSpectrum.h"

namespace engine {
class AudioSource;
}

namespace audio {

/// Finds the onsets of the bass, mid and high ranges of the music ahead of the heard sample and
/// hands each one over when the heard sample reaches it.
///
/// The decoded song is ahead of the output, so the music past the heard sample can be read. It
/// is read in hops of kHop frames: a mono window of kWindow frames centred on each hop for mid
/// and high, and for bass a BassSpectrum (a longer window of the low-passed music, whose bins
/// resolve 40-150 Hz). What is struck is told from what is held before onsets are looked for: a
/// bin's struck part in a hop is how far it stands above what it still holds a little later (the
/// higher of its magnitudes `hold` hops on), so a held bass note or chord has none and a kick
/// on top of one has its own. A range's rise in a hop is how far its struck level,
/// log(1 + compression × struck magnitude), grew over the higher of the two hops before: bin by
/// bin, averaged, for mid and high; of the range's mean for bass. An onset is a hop whose rise is
/// a local peak (above the hop before and not below the hop after), stands above the range's
/// threshold (kPeakFactor × the mean of its rises over the last kRecent hops, about half a
/// second, plus the range's floor), is not far smaller than another range's peak in the same hop
/// (measured against their thresholds: a kick's click is no high onset, a snare's body no bass
/// one), and whose range is not silent. Its time is the hop less half a hop: where the sound
/// started rising. Onsets of a range closer than the hold are one: the stronger of those within
/// kReplaceHops of the first stands (the later ones are dropped). What is found does not depend
/// on how often or how far it is read. All figures were chosen by measuring with
/// tools/measure_beats.py.
class OnsetTracker {
public:
    static constexpr int kHop = 256;
    static constexpr int kWindow = 1024;
    /// Hops of recent rises that a peak is compared with (0.5 s at 48000 Hz).
    static constexpr int kRecent = 96;
    /// An onset is replaced by a stronger one of its range up to this many hops after it...
    static constexpr int kReplaceHops = 6;
    /// Hops by which the bass window's centre trails the mid and high window's.
    static constexpr int kBassDelayHops = (BassSpectrum::kWindow * BassSpectrum::kDecimation / 2 - kWindow / 2) / kHop;
    /// Hops after a hop that its struck parts need (the bass window's delay and the furthest hold).
    static constexpr int kLagHops = kBassDelayHops + 12;
    /// Peaks of two ranges this many hops apart are of one hit; a hop is decided kDecideHops
    /// after its candidate, when every range's peak of a hit that started there is known.
    static constexpr int kMeetHops = 4;
    static constexpr int kDecideHops = 2 + kMeetHops;
    /// ...so the music is read at least this many hops past the heard sample, and when it is
    /// read, kReadHops more (rendering the music ahead costs by the frame, from the heard
    /// sample on, so it is read every few frames rather than every frame).
    static constexpr int kAheadHops = kReplaceHops + 4 + kLagHops + kDecideHops;
    static constexpr int kReadHops = 48;
    /// Most hops read in one call; further behind than that, the reading starts again at the
    /// heard sample.
    static constexpr int kMaxHops = 64;
    /// Onsets of a range found and not handed over yet, at most.
    static constexpr int kQueue = 4;
    static constexpr float kPeakFactor = 2.0f;
    /// Mean magnitude below which a range is silent.
    static constexpr float kSilence = 0.00001f;

    static constexpr float kBassHold = 0.15f, kMidHold = 0.1f, kHighHold = 0.08f;
    /// What a bin held before counts this much over: a held note's small swells are not struck.
    static constexpr float kBeforeShare = 1.2f;
    /// A frequency range (Hz) of bass, mid or high and how its rises are judged.
    struct Range {
        float low, high;
        float compression;               // of the level, log(1 + compression × magnitude)
        bool perBin;                     // rise bin by bin; else the level of the range's mean is the peak
        float floor;                     // least rise (or level) of an onset
        std::array<float, 3> dominance;  // least share of each range's peak of the same hit
        int holdNear, holdFar;           // hops on at which a bin's held part is read (0: all is struck)
        float heldShare;                 // that part times this is held
        int beforeNear, beforeFar;       // hops back at which what was there before is read
        int peakHops;                    // hops from a hit's start to its peak
        float holdSeconds;               // least time between two onsets of the range
    };
    static constexpr std::array<Range, 3> kRanges{
        {{30.0f, 150.0f, 10.0f, false, 0.02f, {0.0f, 0.55f, 0.0f}, 12, 12, 1.5f, 8, 12, 2, kBassHold},
         {200.0f, 3000.0f, 100.0f, true, 0.035f, {0.7f, 0.0f, 0.0f}, 8, 12, 1.5f, 3, 6, 0, kMidHold},
         {5000.0f, 16000.0f, 30000.0f, true, 0.05f, {0.5f, 0.3f, 0.0f}, 0, 0, 1.0f, 0, 0, 0, kHighHold}}};

    /// Sizes for the output rate.
    void Setup(float rate);
    /// Forgets what was read (a new song, a jump).
    void Reset();
    /// Reads the source's music up to a little past `heard` (a frame index as heardFrame() counts
    /// them, moved by the beat offset) and returns the flags (1 bass, 2 mid, 4 high) of the ranges
    /// with an onset at or before `heard` + `halfFrame` not handed over yet.
    int Advance(const engine::AudioSource& source, std::int64_t heard, std::int64_t halfFrame);

    /// Frames read past the heard sample.
    std::int64_t lookAhead() const { return _lookAhead; }

private:
    static constexpr int kFrames = kLagHops + 13;  // hops of spectra kept: kLagHops on, 12 back
    static constexpr int kStrengths = 16;          // hops of candidates' strengths kept
    void Hop(const float* window, std::int64_t hop);
    // The rises of the three ranges at hop `present`, whose held parts are known by now.
    std::array<float, 3> Rises(std::int64_t present, std::array<bool, 3>& loud);
    void Judge(const std::array<float, 3>& rise, const std::array<bool, 3>& loud, std::int64_t centre);

    float _rate = 48000.0f;
    std::array<std::int64_t, 3> _hold{};  // least frames between two onsets of a range
    std::int64_t _lookAhead = 2048;
    std::int64_t _lead = 0;
    // Bin ranges [first, last] of bass (in the bass spectrum), mid and high.
    std::array<std::array<int, 2>, 3> _bins{};
    // The next hop to read (its centre is nextHop_ × kHop); hops read since the last reset.
    bool _reading = false;
    std::int64_t _nextHop = 0;
    std::int64_t _hopsRead = 0;
    std::vector<float> _block[2];
    std::vector<float> _mono;
    BassSpectrum _bass;
    // The last kFrames spectra, by hop modulo kFrames: of the window, and of the bass.
    std::vector<float> _upper, _low;
    int _upperBins = kWindow / 2, _lowBins = BassSpectrum::kWindow / 2;
    std::vector<float> _level;  // struck levels of the hop before, per bin
    std::vector<float> _older;  // and of the hop before that
    std::vector<float> _current;
    bool _haveLevel = false;
    struct Kind {
        std::array<float, kRecent> recent{};  // rises of the hops before the candidate
        double recentSum = 0.0;
        int recentCount = 0;
        int recentAt = 0;
        float previous = 0.0f;   // rise two hops back
        float candidate = 0.0f;  // rise one hop back: the peak being judged
        bool candidateLoud = false;
        // Strengths of the candidates by the hop where their hit started (0: no peak).
        std::array<float, kStrengths> strength{};
        std::int64_t lastOnset = INT64_MIN / 2;
        // Onsets found and not handed over yet, oldest first: their times and strengths.
        std::array<std::int64_t, kQueue> queued{};
        std::array<float, kQueue> queuedStrength{};
        int queuedCount = 0;
    };
    std::array<Kind, 3> _kinds{};
};

}  // namespace audio
