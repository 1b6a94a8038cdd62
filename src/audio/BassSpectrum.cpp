#include "audio/BassSpectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SpectrumReader.h"

namespace audio {

void BassSpectrum::Setup(float rate) {
    if (!(rate > 0.0f)) rate = 48000.0f;
    _binHz = rate / static_cast<float>(kWindow * kDecimation);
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
        Section& sec = _sections[static_cast<std::size_t>(s)];
        sec.b0 = static_cast<float>(k * k * norm);
        sec.b1 = 2.0f * sec.b0;
        sec.b2 = sec.b0;
        sec.a1 = static_cast<float>(2.0 * (k * k - 1.0) * norm);
        sec.a2 = static_cast<float>((1.0 - k / qs[s] + k * k) * norm);
    }
    _ring.assign(kWindow, 0.0f);
    _linear.assign(kWindow, 0.0f);
    Reset();
}

void BassSpectrum::Reset() {
    for (Section& s : _sections) s.z1 = s.z2 = 0.0f;
    std::fill(_ring.begin(), _ring.end(), 0.0f);
    _ringAt = 0;
    _phase = 0;
    _box = 0.0f;
    _boxCount = 0;
}

void BassSpectrum::Feed(const float* frames, int count) {
    for (int i = 0; i < count; ++i) {
        _box += frames[i];
        if (++_boxCount < kBoxFrames) continue;
        const float y = _sections[1].Step(_sections[0].Step(_box * (1.0f / kBoxFrames)));
        _box = 0.0f;
        _boxCount = 0;
        if (++_phase == kDecimation / kBoxFrames) {
            _phase = 0;
            _ring[static_cast<std::size_t>(_ringAt)] = y;
            _ringAt = (_ringAt + 1) % kWindow;
        }
    }
}

void BassSpectrum::Read(float* out) {
    const auto split = static_cast<std::ptrdiff_t>(_ringAt);
    std::copy(_ring.begin() + split, _ring.end(), _linear.begin());
    std::copy(_ring.begin(), _ring.begin() + split, _linear.begin() + (kWindow - split));
    engine::SpectrumReader::For(kWindow / 2).Read(_linear.data(), out);
}

}  // namespace audio
