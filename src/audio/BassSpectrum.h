#pragma once
#include <array>
#include <vector>

namespace audio {

/// The spectrum of the lowest notes at a resolution that tells 40 Hz from 50 Hz: the music,
/// low-passed (averaged kBoxFrames at a time, then two Butterworth sections at kCutoffHz) and
/// kept one sample in kDecimation, is
/// read kWindow of those samples (kWindow × kDecimation output frames, 85 ms at 48000 Hz) at a
/// time, so a bin is rate / (kWindow × kDecimation) wide (11.7 Hz at 48000 Hz).
///
/// Fed the output frames in order, hop by hop; Read gives the spectrum of the newest window.
class BassSpectrum {
public:
    static constexpr int kDecimation = 16;
    static constexpr int kWindow = 256;
    static constexpr float kCutoffHz = 250.0f;
    static constexpr int kBoxFrames = 4;

    /// Sizes for the output rate.
    void Setup(float rate);
    /// Forgets the samples and the filter's state.
    void Reset();
    /// Takes `count` output frames (a multiple of kDecimation), following those fed before.
    void Feed(const float* frames, int count);
    /// Writes the kWindow / 2 magnitudes of the newest window (scaled as SpectrumReader's).
    void Read(float* out);
    /// Width of a bin in Hz.
    float binHz() const { return _binHz; }

private:
    struct Section {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1 = 0, z2 = 0;
        float Step(float x) {
            const float y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    std::array<Section, 2> _sections{};
    float _binHz = 11.71875f;
    int _phase = 0;
    float _box = 0.0f;
    int _boxCount = 0;
    // The newest kWindow samples, a ring; linear_ is its unrolled copy for the transform.
    std::vector<float> _ring, _linear;
    int _ringAt = 0;
};

}  // namespace audio
