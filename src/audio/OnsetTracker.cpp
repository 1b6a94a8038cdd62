#include "audio/OnsetTracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SpectrumReader.h"

namespace audio {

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

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::size_t Slot(std::int64_t hop, int frames) {
    return static_cast<std::size_t>(hop - FloorDiv(hop, frames) * frames);
}
}  // namespace

void OnsetTracker::Setup(float rate) {
    _rate = rate > 0.0f ? rate : 48000.0f;
    for (std::size_t k = 0; k < kRanges.size(); ++k) _hold[k] = std::llround(kRanges[k].holdSeconds * _rate);
    _lead = kHop / 2;
    _lookAhead = static_cast<std::int64_t>(kAheadHops) * kHop;
    _bass.Setup(_rate);
    for (std::size_t k = 0; k < kRanges.size(); ++k) {
        const bool low = k == 0;
        const float binHz = low ? _bass.binHz() : _rate / static_cast<float>(kWindow);
        const int lastBin = (low ? _lowBins : _upperBins) - 1;
        int first = std::clamp(static_cast<int>(std::ceil(kRanges[k].low / binHz)), 1, lastBin);
        int last = std::clamp(static_cast<int>(std::floor(kRanges[k].high / binHz)), first, lastBin);
        _bins[k] = {first, last};
    }
    _block[0].assign(static_cast<std::size_t>((kMaxHops - 1) * kHop + kWindow), 0.0f);
    _block[1].assign(_block[0].size(), 0.0f);
    _mono.assign(kWindow, 0.0f);
    _upper.assign(static_cast<std::size_t>(kFrames * _upperBins), 0.0f);
    _low.assign(static_cast<std::size_t>(kFrames * _lowBins), 0.0f);
    _level.assign(static_cast<std::size_t>(_upperBins), 0.0f);
    _older.assign(_level.size(), 0.0f);
    _current.assign(_level.size(), 0.0f);
    Reset();
    for (Kind& kind : _kinds) kind.lastOnset = INT64_MIN / 2;
}

void OnsetTracker::Reset() {
    _reading = false;
    _nextHop = 0;
    _hopsRead = 0;
    _haveLevel = false;
    _bass.Reset();
    std::fill(_upper.begin(), _upper.end(), 0.0f);
    std::fill(_low.begin(), _low.end(), 0.0f);
    for (Kind& kind : _kinds) {
        kind.recent.fill(0.0f);
        kind.recentSum = 0.0;
        kind.recentCount = kind.recentAt = 0;
        kind.previous = kind.candidate = 0.0f;
        kind.candidateLoud = false;
        kind.queuedCount = 0;
        kind.strength.fill(0.0f);
    }
}

void OnsetTracker::Hop(const float* window, std::int64_t hop) {
    engine::SpectrumReader::For(static_cast<std::size_t>(_upperBins))
        .Read(window, &_upper[Slot(hop, kFrames) * static_cast<std::size_t>(_upperBins)]);
    // The bass filter takes each frame once: the newest hop of the window.
    _bass.Feed(window + kWindow - kHop, kHop);
    _bass.Read(&_low[Slot(hop - kBassDelayHops, kFrames) * static_cast<std::size_t>(_lowBins)]);
    if (++_hopsRead <= kLagHops) return;
    const std::int64_t present = hop - kLagHops;
    std::array<bool, 3> loud{};
    const std::array<float, 3> rise = Rises(present, loud);
    Judge(rise, loud, present * kHop);
}

std::array<float, 3> OnsetTracker::Rises(std::int64_t present, std::array<bool, 3>& loud) {
    std::array<float, 3> rise{};
    for (std::size_t k = 0; k < _kinds.size(); ++k) {
        const Range& range = kRanges[k];
        const bool low = k == 0;
        const std::vector<float>& frames = low ? _low : _upper;
        const auto bins = static_cast<std::size_t>(low ? _lowBins : _upperBins);
        const float* now = &frames[Slot(present, kFrames) * bins];
        const float* near = &frames[Slot(present + range.holdNear, kFrames) * bins];
        const float* far = &frames[Slot(present + range.holdFar, kFrames) * bins];
        const float* before = &frames[Slot(present - range.beforeNear, kFrames) * bins];
        const float* longBefore = &frames[Slot(present - range.beforeFar, kFrames) * bins];
        const auto [first, last] = _bins[k];
        float sum = 0.0f, struckSum = 0.0f;
        for (int b = first; b <= last; ++b) {
            // What the bin held before, and what it still holds a little later (the larger share
            // of it), is held; the rest of it was struck.
            const float held = std::max(range.heldShare * std::max(near[b], far[b]),
                                        kBeforeShare * std::max(before[b], longBefore[b]));
            const float struck = range.holdFar > 0 ? std::max(now[b] - held, 0.0f) : now[b];
            if (range.perBin) {
                const float level = _current[b] = Log1p(range.compression * struck);
                if (_haveLevel) rise[k] += std::max(level - std::max(_level[b], _older[b]), 0.0f);
            }
            struckSum += struck;
            sum += now[b];
        }
        const float count = static_cast<float>(last - first + 1);
        rise[k] /= count;
        if (!range.perBin) {
            rise[k] = Log1p(range.compression * struckSum / count);
        }
        loud[k] = sum / count > kSilence;
    }
    // The levels move back a hop (bins outside the per-bin ranges are never read).
    if (!_haveLevel) {
        _older = _current;
        _level = _current;
    } else {
        _older.swap(_level);
        _level.swap(_current);
    }
    _haveLevel = true;
    return rise;
}

void OnsetTracker::Judge(const std::array<float, 3>& rise, const std::array<bool, 3>& loud, std::int64_t centre) {
    // Each candidate (the hop before this one) is judged now that the hop after it is known:
    // how far it stands above the threshold of its range. It is kept by the hop where its hit
    // started, so that the ranges' peaks of one hit meet.
    const std::int64_t candidateHop = centre / kHop - 1;
    for (std::size_t k = 0; k < _kinds.size(); ++k) {
        Kind& kind = _kinds[k];
        const float mean = kind.recentCount > 0 ? static_cast<float>(kind.recentSum / kind.recentCount) : 0.0f;
        const bool peak = kind.candidate > kind.previous && kind.candidate >= rise[k] && kind.candidateLoud;
        kind.strength[Slot(candidateHop - kRanges[k].peakHops, kStrengths)] =
            peak ? kind.candidate / (kPeakFactor * mean + kRanges[k].floor) : 0.0f;
    }
    // The hop decided now: every range's peak of a hit that started there, or kMeetHops either
    // side of it, is known.
    const std::int64_t decided = candidateHop - kDecideHops;
    const std::int64_t at = decided * kHop - _lead;
    std::array<float, 3> nearby{};
    for (std::size_t k = 0; k < _kinds.size(); ++k)
        for (int d = -kMeetHops; d <= kMeetHops; ++d)
            nearby[k] = std::max(nearby[k], _kinds[k].strength[Slot(decided + d, kStrengths)]);
    for (std::size_t k = 0; k < _kinds.size(); ++k) {
        Kind& kind = _kinds[k];
        const float strength = kind.strength[Slot(decided, kStrengths)];
        // A rise that is mostly the edge of another range's hit (a kick's click in the high
        // range, a snare's body in the bass) is not an onset of this one.
        bool dominant = true;
        for (std::size_t j = 0; j < _kinds.size(); ++j)
            dominant = dominant && strength >= kRanges[k].dominance[j] * nearby[j];
        if (strength > 1.0f && dominant) {
            // Close after the newest onset found: the stronger of the two stands.
            const int newest = kind.queuedCount - 1;
            if (newest >= 0 && at - kind.queued[newest] < kReplaceHops * kHop) {
                if (strength > kind.queuedStrength[newest]) {
                    kind.queued[newest] = kind.lastOnset = at;
                    kind.queuedStrength[newest] = strength;
                }
            } else if (at - kind.lastOnset >= _hold[k] && kind.queuedCount < kQueue) {
                kind.lastOnset = at;
                kind.queued[kind.queuedCount] = at;
                kind.queuedStrength[kind.queuedCount] = strength;
                ++kind.queuedCount;
            }
        }
        float& slot = kind.recent[static_cast<std::size_t>(kind.recentAt)];
        kind.recentSum += kind.candidate - (kind.recentCount == kRecent ? slot : 0.0f);
        slot = kind.candidate;
        kind.recentAt = (kind.recentAt + 1) % kRecent;
        kind.recentCount = std::min(kind.recentCount + 1, kRecent);
        kind.previous = kind.candidate;
        kind.candidate = rise[k];
        kind.candidateLoud = loud[k];
    }
}

int OnsetTracker::Advance(const engine::AudioSource& source, std::int64_t heard, std::int64_t halfFrame) {
    // Far behind (the first call, a long stall) or ahead (the read point moved back): start again,
    // far enough behind the heard sample that the hops from it on are judged.
    if (!_reading || _nextHop * kHop < heard - (kMaxHops + kLagHops) * kHop ||
        _nextHop * kHop > heard + 2 * _lookAhead + kMaxHops * kHop) {
        Reset();
        _reading = true;
        _nextHop = FloorDiv(heard, kHop) - kLagHops;
    }
    if ((_nextHop - 1) * kHop < heard + _lookAhead) {
        const std::int64_t lastHop = FloorDiv(heard + _lookAhead, kHop) + kReadHops;
        const std::int64_t count = std::min<std::int64_t>(lastHop - _nextHop + 1, kMaxHops);
        const std::int64_t start = _nextHop * kHop - kWindow / 2;
        const auto length = static_cast<std::size_t>((count - 1) * kHop + kWindow);
        const std::int64_t endShift = start + static_cast<std::int64_t>(length) - source.heardFrame();
        for (int c = 0; c < 2; ++c) source.GetOutputDataAt(std::span<float>(_block[c].data(), length), c, endShift);
        for (std::int64_t h = 0; h < count; ++h) {
            const auto from = static_cast<std::size_t>(h * kHop);
            for (int i = 0; i < kWindow; ++i)
                _mono[static_cast<std::size_t>(i)] = 0.5f * (_block[0][from + i] + _block[1][from + i]);
            Hop(_mono.data(), _nextHop + h);
        }
        _nextHop += count;
    }
    // An onset is handed over once no stronger one can replace it (the hops judged reach past
    // its replacement span) and the heard sample has reached it.
    const std::int64_t judged = (_nextHop - 2 - kLagHops - kDecideHops) * kHop - _lead;
    int flags = 0;
    for (std::size_t k = 0; k < _kinds.size(); ++k) {
        Kind& kind = _kinds[k];
        if (kind.queuedCount == 0) continue;
        const std::int64_t at = kind.queued[0];
        const std::int64_t replaceable = at + kReplaceHops * kHop;
        if (at > heard + halfFrame || (kind.queuedCount == 1 && replaceable > judged)) continue;
        flags |= 1 << k;
        std::copy(kind.queued.begin() + 1, kind.queued.end(), kind.queued.begin());
        std::copy(kind.queuedStrength.begin() + 1, kind.queuedStrength.end(), kind.queuedStrength.begin());
        --kind.queuedCount;
    }
    return flags;
}

}  // namespace audio
