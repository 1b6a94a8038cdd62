/*
 * The constructor tabulates the window and its sum once, and Read hands both to the FFT, which
 * weights the samples and scales the magnitudes; For keeps one reader per bin count until the
 * program ends.
 */
#include "engine/audio/SpectrumReader.h"

#include <cmath>
#include <map>
#include <numbers>

namespace engine {

SpectrumReader::SpectrumReader(std::size_t bins)
    : bins_(bins), window_(2 * bins), fft_(2 * bins) {
    const double n = static_cast<double>(2 * bins);
    double sum = 0.0;
    for (std::size_t i = 0; i < 2 * bins; ++i) {
        // Dividing by n - 1 makes the last sample a full turn, so the window is symmetric.
        double x = 2.0 * std::numbers::pi * static_cast<double>(i) / (n - 1.0);
        double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2.0 * x) - 0.01168 * std::cos(3.0 * x);
        window_[i] = static_cast<float>(w);
        sum += w;
    }
    windowSum_ = static_cast<float>(sum);
}

void SpectrumReader::Read(const float* samples, float* out) {
    fft_.Magnitudes(samples, window_.data(), 1.0f / windowSum_, out);
}

SpectrumReader& SpectrumReader::For(std::size_t bins) {
    static std::map<std::size_t, std::unique_ptr<SpectrumReader>> readers;
    auto& slot = readers[bins];
    if (!slot) slot = std::make_unique<SpectrumReader>(bins);
    return *slot;
}

}  // namespace engine
