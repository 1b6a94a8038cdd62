#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class AudioSource;
}

/// Finds the onsets of the bass, mid and high ranges of the music ahead of the heard sample and
/// hands each one over when the heard sample reaches it.
///
/// The decoded song is ahead of the output, so the music a little past the heard sample can be
/// read. It is read in hops of kHop frames, a mono window of kWindow frames centred on each hop.
/// A range's rise in a hop is how far its level, log(1 + compression × magnitude), grew over the
/// higher of the two hops before (so a tone beating in the window does not rise): bin by bin,
/// averaged, for mid and high; of the range's mean magnitude for bass (a falling kick moves
/// between bins without rising). An onset is a hop whose rise is a local peak (above the hop
/// before and not below the hop after), stands above the range's threshold (kPeakFactor × the
/// mean of its recent rises plus the range's floor), is not far smaller than another range's
/// peak in the same hop (measured against their thresholds), and whose range is not silent.
/// Its time is the hop less half a hop: where the sound started rising. Onsets of a range closer
/// than the hold are one: the stronger of those within kReplaceHops of the first stands (the
/// later ones are dropped). What is found does not depend on how often or how far it is read. All figures were chosen by measuring with tools/measure_beats.py.
class OnsetTracker {
public:
    static constexpr int kHop = 256;
    static constexpr int kWindow = 1024;
    /// Hops of recent rises that a peak is compared with.
    static constexpr int kRecent = 32;
    /// Most hops read in one call; further behind than that, the reading starts again at the
    /// heard sample.
    static constexpr int kMaxHops = 48;
    /// An onset is replaced by a stronger one of its range up to this many hops after it...
    static constexpr int kReplaceHops = 6;
    /// ...so the music is read at least this many hops past the heard sample, and when it is
    /// read, kReadHops more (rendering the music ahead costs by the frame, from the heard
    /// sample on, so it is read every few frames rather than every frame).
    static constexpr int kAheadHops = kReplaceHops + 4;
    static constexpr int kReadHops = 16;
    /// Onsets of a range found and not handed over yet, at most.
    static constexpr int kQueue = 4;
    static constexpr float kPeakFactor = 2.0f;
    /// Mean magnitude below which a range is silent.
    static constexpr float kSilence = 0.00001f;

    /// A frequency range (Hz) of bass, mid or high and how its rises are judged.
    struct Range {
        float low, high;
        float compression;  // of the level, log(1 + compression × magnitude)
        bool perBin;        // rise bin by bin, else of the range's mean magnitude
        float floor;        // least rise of an onset
        float dominance;    // least share of the strongest other range's peak
    };
    static constexpr std::array<Range, 3> kRanges{{{30.0f, 150.0f, 10.0f, false, 0.03f, 0.7f},
                                                   {200.0f, 3000.0f, 100.0f, true, 0.03f, 0.5f},
                                                   {5000.0f, 16000.0f, 30000.0f, true, 0.05f, 0.0f}}};

    /// Sizes for the output rate; `holdSeconds` is the least time between two onsets of a range.
    void Setup(float rate, float holdSeconds);
    /// Forgets what was read (a new song, a jump).
    void Reset();
    /// Reads the source's music up to a little past `heard` (a frame index as heardFrame() counts
    /// them, moved by the beat offset) and returns the flags (1 bass, 2 mid, 4 high) of the ranges
    /// with an onset at or before `heard` + `halfFrame` not handed over yet.
    int Advance(const engine::AudioSource& source, std::int64_t heard, std::int64_t halfFrame);

    /// Frames read past the heard sample.
    std::int64_t lookAhead() const { return lookAhead_; }

private:
    void Hop(const float* window, std::int64_t centre);

    float rate_ = 48000.0f;
    std::int64_t hold_ = 7200;
    std::int64_t lookAhead_ = 2048;
    std::int64_t lead_ = 0;
    // Bin ranges [first, last] of bass, mid and high in the window's spectrum.
    std::array<std::array<int, 2>, 3> bins_{};
    // The next hop to read (its centre is nextHop_ × kHop); -1 before the first.
    std::int64_t nextHop_ = -1;
    std::vector<float> block_[2];
    std::vector<float> mono_;
    std::vector<float> spectrum_;
    std::vector<float> level_;  // log-compressed magnitudes of the hop before
    bool haveLevel_ = false;
    std::array<float, 3> total_{};
    std::array<float, 3> olderTotal_{};
    std::vector<float> older_;  // and of the hop before that
    std::vector<float> current_;
    struct Kind {
        std::array<float, kRecent> recent{};  // rises of the hops before the candidate
        int recentCount = 0;
        int recentAt = 0;
        float previous = 0.0f;   // rise two hops back
        float candidate = 0.0f;  // rise one hop back: the peak being judged
        bool candidateLoud = false;
        std::int64_t lastOnset = INT64_MIN / 2;
        // Onsets found and not handed over yet, oldest first: their times and strengths.
        std::array<std::int64_t, kQueue> queued{};
        std::array<float, kQueue> queuedStrength{};
        int queuedCount = 0;
    };
    std::array<Kind, 3> kinds_{};
};
