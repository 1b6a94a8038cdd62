#pragma once
#include <complex>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/RealFft.h"

namespace engine {

/// Magnitude spectrum of a window of samples: Blackman-Harris window, real FFT, magnitudes
/// divided by the window's sum, so a full-scale sine centred on a bin reads about 0.5 there.
class SpectrumReader {
public:
    /// A reader giving `bins` values from 2 × `bins` samples (`bins` a power of two, at least 2).
    explicit SpectrumReader(std::size_t bins);
    std::size_t bins() const { return bins_; }
    /// Writes `bins` magnitudes of the 2 × `bins` samples at `samples`.
    void Read(const float* samples, float* out);
    /// The shared reader for a bin count (main thread only; built on first use).
    static SpectrumReader& For(std::size_t bins);

private:
    std::size_t bins_;
    std::vector<float> window_;
    float windowSum_ = 1.0f;
    RealFft fft_;
};

}  // namespace engine
