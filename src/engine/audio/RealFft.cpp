#include "engine/audio/RealFft.h"

#include <cmath>
#include <numbers>

namespace engine {

RealFft::RealFft(std::size_t size) : size_(size), half_(size / 2) {
    reversed_.resize(half_);
    int bits = 0;
    while ((std::size_t{1} << bits) < half_) ++bits;
    for (std::size_t i = 0; i < half_; ++i) {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b)) r |= std::size_t{1} << (bits - 1 - b);
        reversed_[i] = r;
    }
    twiddles_.resize(half_ / 2 + 1);
    for (std::size_t k = 0; k < twiddles_.size(); ++k) {
        double a = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(half_);
        twiddles_[k] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    }
    split_.resize(half_);
    for (std::size_t k = 0; k < half_; ++k) {
        double a = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(size_);
        split_[k] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    }
    work_.resize(half_);
}

void RealFft::Transform(const float* in, std::complex<float>* out) {
    const std::size_t m = half_;
    // Even samples as real parts, odd samples as imaginary parts, in bit-reversed order.
    for (std::size_t i = 0; i < m; ++i) work_[reversed_[i]] = {in[2 * i], in[2 * i + 1]};
    for (std::size_t len = 2; len <= m; len <<= 1) {
        std::size_t stride = m / len;
        std::size_t halfLen = len / 2;
        for (std::size_t start = 0; start < m; start += len) {
            for (std::size_t j = 0; j < halfLen; ++j) {
                std::complex<float> t = twiddles_[j * stride] * work_[start + j + halfLen];
                work_[start + j + halfLen] = work_[start + j] - t;
                work_[start + j] += t;
            }
        }
    }
    // Separate the two interleaved real transforms and combine them into the bins of the full one.
    for (std::size_t k = 0; k < m; ++k) {
        std::complex<float> z = work_[k];
        std::complex<float> zc = std::conj(work_[k == 0 ? 0 : m - k]);
        std::complex<float> even = 0.5f * (z + zc);
        std::complex<float> odd = std::complex<float>(0.0f, -0.5f) * (z - zc);
        out[k] = even + split_[k] * odd;
    }
}

}  // namespace engine
