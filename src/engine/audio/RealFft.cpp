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
                // Written out in real arithmetic: std::complex's operator* guards every product
                // against infinities and NaNs, which costs more than the butterfly itself.
                const std::complex<float> w = twiddles_[j * stride];
                std::complex<float>& a = work_[start + j];
                std::complex<float>& b = work_[start + j + halfLen];
                const float tr = w.real() * b.real() - w.imag() * b.imag();
                const float ti = w.real() * b.imag() + w.imag() * b.real();
                b = {a.real() - tr, a.imag() - ti};
                a = {a.real() + tr, a.imag() + ti};
            }
        }
    }
    // Separate the two interleaved real transforms and combine them into the bins of the full one.
    for (std::size_t k = 0; k < m; ++k) {
        std::complex<float> z = work_[k];
        std::complex<float> zc = std::conj(work_[k == 0 ? 0 : m - k]);
        const float er = 0.5f * (z.real() + zc.real());
        const float ei = 0.5f * (z.imag() + zc.imag());
        // (0 - 0.5i) · (z - zc)
        const float orr = 0.5f * (z.imag() - zc.imag());
        const float oi = -0.5f * (z.real() - zc.real());
        const std::complex<float> w = split_[k];
        out[k] = {er + w.real() * orr - w.imag() * oi, ei + w.real() * oi + w.imag() * orr};
    }
}

}  // namespace engine
