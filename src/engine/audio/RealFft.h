#pragma once
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Forward FFT of real input of a power-of-two length 2m, through one complex FFT of length m.
///
/// The complex transform runs on separate real and imaginary arrays, four butterflies at a time
/// from the third stage on, with each stage's twiddles stored contiguously. Tables are built
/// once in the constructor; Transform allocates nothing.
class RealFft {
public:
    /// A transform of `size` real samples (a power of two, at least 4).
    explicit RealFft(std::size_t size);
    /// Real input length.
    std::size_t size() const { return size_; }
    /// Writes bins 0 .. size/2 − 1 of the transform of `in` (size values) to `out`.
    void Transform(const float* in, std::complex<float>* out);
    /// Writes the magnitudes of bins 0 .. size/2 − 1 of the transform of `in` × `window` (both
    /// size values), each times `scale`, to `out`.
    void Magnitudes(const float* in, const float* window, float scale, float* out);

private:
    // The bit-reversed load with the first two stages (and the window, when given).
    void LoadFirstStages(const float* in, const float* window);
    void LaterStages();
    // Separates the two interleaved real transforms: scalar(k, re, im) takes bin k,
    // vector(k, re4, im4) bins k .. k + 3.
    template <class Scalar, class Vector>
    void Split(Scalar scalar, Vector vector) const;

    std::size_t size_;
    std::size_t half_;
    std::vector<std::uint32_t> reversed_;
    // Twiddles of the stages of length 8, 16, ..., half_, one after another.
    std::vector<float> twiddleRe_;
    std::vector<float> twiddleIm_;
    // exp(-2πik / size) for the final split of the two interleaved real transforms.
    std::vector<float> splitRe_;
    std::vector<float> splitIm_;
    std::vector<float> re_;
    std::vector<float> im_;
};

/// True for 1, 2, 4, 8, ...
constexpr bool IsPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace engine
