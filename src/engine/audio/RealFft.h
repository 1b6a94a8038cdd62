#pragma once
#include <complex>
#include <cstddef>
#include <vector>

namespace engine {

/// Forward FFT of real input of a power-of-two length 2m, through one complex FFT of length m.
///
/// Tables are built once in the constructor; Transform allocates nothing.
class RealFft {
public:
    /// A transform of `size` real samples (a power of two, at least 4).
    explicit RealFft(std::size_t size);
    /// Real input length.
    std::size_t size() const { return size_; }
    /// Writes bins 0 .. size/2 − 1 of the transform of `in` (size values) to `out`.
    void Transform(const float* in, std::complex<float>* out);

private:
    std::size_t size_;
    std::size_t half_;
    std::vector<std::size_t> reversed_;
    std::vector<std::complex<float>> twiddles_;
    std::vector<std::complex<float>> split_;
    std::vector<std::complex<float>> work_;
};

/// True for 1, 2, 4, 8, ...
constexpr bool IsPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace engine
