#include "audio/BassSpectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SpectrumReader.h"

namespace audio {

void BassSpectrum::Setup(float rate) {
    if (!(rate > 0.0f)) rate = 48000.0f;
    binHz_ = rate / static_cast<float>(kWindow * kDecimation);
    // The frames are first averaged kBoxFrames at a time (a cheap low-pass whose zeros fall on
    // the multiples of rate / kBoxFrames, where what would fold onto the bass lies), then two
    // second-order Butterworth low-pass sections (Q 0.5412 and 1.3066 make a fourth-order
    // Butterworth) run at that lower rate, by the bilinear transform; the cutoff stays below a
    // fifth of it.
    const double boxRate = rate / kBoxFrames;
    const double cutoff = std::min<double>(kCutoffHz, 0.2 * boxRate);
    const double k = std::tan(std::numbers::pi * cutoff / boxRate);
    const double qs[2] = {0.54119610, 1.30656296};
    for (int s = 0; s < 2; ++s) {
        const double norm = 1.0 / (1.0 + k / qs[s] + k * k);
        Section& sec = sections_[static_cast<std::size_t>(s)];
        sec.b0 = static_cast<float>(k * k * norm);
        sec.b1 = 2.0f * sec.b0;
        sec.b2 = sec.b0;
        sec.a1 = static_cast<float>(2.0 * (k * k - 1.0) * norm);
        sec.a2 = static_cast<float>((1.0 - k / qs[s] + k * k) * norm);
    }
    ring_.assign(kWindow, 0.0f);
    linear_.assign(kWindow, 0.0f);
    Reset();
}

void BassSpectrum::Reset() {
    for (Section& s : sections_) s.z1 = s.z2 = 0.0f;
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    ringAt_ = 0;
    phase_ = 0;
    box_ = 0.0f;
    boxCount_ = 0;
}

void BassSpectrum::Feed(const float* frames, int count) {
    for (int i = 0; i < count; ++i) {
        box_ += frames[i];
        if (++boxCount_ < kBoxFrames) continue;
        const float y = sections_[1].Step(sections_[0].Step(box_ * (1.0f / kBoxFrames)));
        box_ = 0.0f;
        boxCount_ = 0;
        if (++phase_ == kDecimation / kBoxFrames) {
            phase_ = 0;
            ring_[static_cast<std::size_t>(ringAt_)] = y;
            ringAt_ = (ringAt_ + 1) % kWindow;
        }
    }
}

void BassSpectrum::Read(float* out) {
    const auto split = static_cast<std::ptrdiff_t>(ringAt_);
    std::copy(ring_.begin() + split, ring_.end(), linear_.begin());
    std::copy(ring_.begin(), ring_.begin() + split, linear_.begin() + (kWindow - split));
    engine::SpectrumReader::For(kWindow / 2).Read(linear_.data(), out);
}

}  // namespace audio
