#include "audio/OnsetTracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SpectrumReader.h"

namespace {
// log(1 + x) for x >= 0, to about 1e-5: the exponent of 1 + x, and for its mantissa m the
// series 2 (t + t^3/3 + t^5/5 + t^7/7), t = (m - 1) / (m + 1) <= 1/3. A hop takes one per bin of
// the per-bin ranges, and the library's took a fifth of analyze's time.
float Log1p(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(1.0f + x);
    const auto exponent = static_cast<float>(static_cast<int>(bits >> 23) - 127);
    const float m = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F800000u);
    const float t = (m - 1.0f) / (m + 1.0f), t2 = t * t;
    const float lnm = 2.0f * t * (1.0f + t2 * (1.0f / 3.0f + t2 * (1.0f / 5.0f + t2 * (1.0f / 7.0f))));
    return exponent * 0.69314718f + lnm;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

void OnsetTracker::Setup(float rate, float holdSeconds) {
    rate_ = rate > 0.0f ? rate : 48000.0f;
    hold_ = std::llround(holdSeconds * rate_);
    lead_ = kHop / 2;
    lookAhead_ = static_cast<std::int64_t>(kAheadHops) * kHop;
    const float binHz = rate_ / static_cast<float>(kWindow);
    const int lastBin = kWindow / 2 - 1;
    for (std::size_t k = 0; k < kRanges.size(); ++k) {
        const float low = kRanges[k].low;
        int first = std::clamp(static_cast<int>(std::ceil(low / binHz)), 1, lastBin);
        int last = std::clamp(static_cast<int>(std::floor(kRanges[k].high / binHz)), first, lastBin);
        bins_[k] = {first, last};
    }
    block_[0].assign(static_cast<std::size_t>((kMaxHops - 1) * kHop + kWindow), 0.0f);
    block_[1].assign(block_[0].size(), 0.0f);
    mono_.assign(kWindow, 0.0f);
    spectrum_.assign(kWindow / 2, 0.0f);
    level_.assign(kWindow / 2, 0.0f);
    older_.assign(kWindow / 2, 0.0f);
    current_.assign(kWindow / 2, 0.0f);
    Reset();
    for (Kind& kind : kinds_) kind.lastOnset = INT64_MIN / 2;
}

void OnsetTracker::Reset() {
    nextHop_ = -1;
    haveLevel_ = false;
    for (Kind& kind : kinds_) {
        kind.recent.fill(0.0f);
        kind.recentCount = kind.recentAt = 0;
        kind.previous = kind.candidate = 0.0f;
        kind.candidateLoud = false;
        kind.queuedCount = 0;
    }
}

void OnsetTracker::Hop(const float* window, std::int64_t centre) {
    engine::SpectrumReader::For(kWindow / 2).Read(window, spectrum_.data());
    std::array<float, 3> rise{}, strength{};
    std::array<bool, 3> loud{};
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        Kind& kind = kinds_[k];
        const auto [first, last] = bins_[k];
        float sum = 0.0f;
        const Range& range = kRanges[k];
        for (int b = first; b <= last; ++b) {
            if (range.perBin) {
                const float level = current_[b] = Log1p(range.compression * spectrum_[b]);
                if (haveLevel_) rise[k] += std::max(level - std::max(level_[b], older_[b]), 0.0f);
            }
            sum += spectrum_[b];
        }
        const float count = static_cast<float>(last - first + 1);
        rise[k] /= count;
        if (!range.perBin) {
            const float level = Log1p(range.compression * sum / count);
            rise[k] = haveLevel_ ? std::max(level - std::max(total_[k], olderTotal_[k]), 0.0f) : 0.0f;
            olderTotal_[k] = haveLevel_ ? total_[k] : level;
            total_[k] = level;
        }
        loud[k] = sum / count > kSilence;
        // The candidate (the hop before this one) is judged now that the hop after it is known:
        // how far it stands above the threshold of its range.
        float mean = 0.0f;
        for (int i = 0; i < kind.recentCount; ++i) mean += kind.recent[static_cast<std::size_t>(i)];
        if (kind.recentCount > 0) mean /= static_cast<float>(kind.recentCount);
        const bool peak = kind.candidate > kind.previous && kind.candidate >= rise[k] && kind.candidateLoud;
        strength[k] = peak ? kind.candidate / (kPeakFactor * mean + range.floor) : 0.0f;
    }
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        Kind& kind = kinds_[k];
        const std::int64_t at = centre - kHop - lead_;
        // A rise that is mostly the edge of another range's hit (a kick's click in the mid
        // range, a snare's body in the bass) is not an onset of this one.
        const float others = std::max(strength[(k + 1) % 3], strength[(k + 2) % 3]);
        if (strength[k] > 1.0f && strength[k] >= kRanges[k].dominance * others) {
            // Close after the newest onset found: the stronger of the two stands.
            const int newest = kind.queuedCount - 1;
            if (newest >= 0 && at - kind.queued[newest] < kReplaceHops * kHop) {
                if (strength[k] > kind.queuedStrength[newest]) {
                    kind.queued[newest] = kind.lastOnset = at;
                    kind.queuedStrength[newest] = strength[k];
                }
            } else if (at - kind.lastOnset >= hold_ && kind.queuedCount < kQueue) {
                kind.lastOnset = at;
                kind.queued[kind.queuedCount] = at;
                kind.queuedStrength[kind.queuedCount] = strength[k];
                ++kind.queuedCount;
            }
        }
        kind.recent[static_cast<std::size_t>(kind.recentAt)] = kind.candidate;
        kind.recentAt = (kind.recentAt + 1) % kRecent;
        kind.recentCount = std::min(kind.recentCount + 1, kRecent);
        kind.previous = kind.candidate;
        kind.candidate = rise[k];
        kind.candidateLoud = loud[k];
    }
    // The levels move back a hop (bins outside the per-bin ranges are never read).
    if (!haveLevel_) {
        older_ = current_;
        level_ = current_;
    } else {
        older_.swap(level_);
        level_.swap(current_);
    }
    haveLevel_ = true;
}

int OnsetTracker::Advance(const engine::AudioSource& source, std::int64_t heard, std::int64_t halfFrame) {
    // Far behind (the first call, a long stall) or ahead (the read point moved back): start again.
    if (nextHop_ < 0 || nextHop_ * kHop < heard - kMaxHops * kHop || nextHop_ * kHop > heard + 2 * lookAhead_ + kMaxHops * kHop) {
        Reset();
        nextHop_ = FloorDiv(heard, kHop);
    }
    if ((nextHop_ - 1) * kHop < heard + lookAhead_) {
        const std::int64_t lastHop = FloorDiv(heard + lookAhead_, kHop) + kReadHops;
        const std::int64_t count = std::min<std::int64_t>(lastHop - nextHop_ + 1, kMaxHops);
        const std::int64_t start = nextHop_ * kHop - kWindow / 2;
        const auto length = static_cast<std::size_t>((count - 1) * kHop + kWindow);
        const std::int64_t endShift = start + static_cast<std::int64_t>(length) - source.heardFrame();
        for (int c = 0; c < 2; ++c) source.GetOutputDataAt(std::span<float>(block_[c].data(), length), c, endShift);
        for (std::int64_t h = 0; h < count; ++h) {
            const auto from = static_cast<std::size_t>(h * kHop);
            for (int i = 0; i < kWindow; ++i)
                mono_[static_cast<std::size_t>(i)] = 0.5f * (block_[0][from + i] + block_[1][from + i]);
            Hop(mono_.data(), (nextHop_ + h) * kHop);
        }
        nextHop_ += count;
    }
    // An onset is handed over once no stronger one can replace it (the hops judged reach past
    // its replacement span) and the heard sample has reached it.
    const std::int64_t judged = (nextHop_ - 2) * kHop - lead_;
    int flags = 0;
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        Kind& kind = kinds_[k];
        if (kind.queuedCount == 0) continue;
        const std::int64_t at = kind.queued[0];
        if (at > heard + halfFrame || (kind.queuedCount == 1 && at + kReplaceHops * kHop > judged)) continue;
        flags |= 1 << k;
        std::copy(kind.queued.begin() + 1, kind.queued.end(), kind.queued.begin());
        std::copy(kind.queuedStrength.begin() + 1, kind.queuedStrength.end(), kind.queuedStrength.begin());
        --kind.queuedCount;
    }
    return flags;
}
