#include "engine/audio/RealFft.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace engine {
namespace {
// Four floats handled as one value; GCC and Clang turn the arithmetic into SIMD instructions
// on any target (SSE, NEON) and into plain code where there are none.
using Float4 = float __attribute__((vector_size(16)));

Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

Float4 Reverse(Float4 v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }

void Twiddle(double turns, float& re, float& im) {
    const double a = -2.0 * std::numbers::pi * turns;
    re = static_cast<float>(std::cos(a));
    im = static_cast<float>(std::sin(a));
}
}  // namespace

RealFft::RealFft(std::size_t size) : size_(size), half_(size / 2), re_(size / 2), im_(size / 2) {
    reversed_.resize(half_);
    int bits = 0;
    while ((std::size_t{1} << bits) < half_) ++bits;
    for (std::size_t i = 0; i < half_; ++i) {
        std::uint32_t r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b)) r |= std::uint32_t{1} << (bits - 1 - b);
        reversed_[i] = r;
    }
    for (std::size_t len = 8; len <= half_; len <<= 1)
        for (std::size_t j = 0; j < len / 2; ++j) {
            float wr, wi;
            Twiddle(static_cast<double>(j) / static_cast<double>(len), wr, wi);
            twiddleRe_.push_back(wr);
            twiddleIm_.push_back(wi);
        }
    splitRe_.resize(half_);
    splitIm_.resize(half_);
    for (std::size_t k = 0; k < half_; ++k)
        Twiddle(static_cast<double>(k) / static_cast<double>(size_), splitRe_[k], splitIm_[k]);
}

void RealFft::LoadFirstStages(const float* in, const float* window) {
    const std::size_t m = half_;
    auto sample = [&](std::size_t i) { return window ? in[i] * window[i] : in[i]; };
    if (m < 4) {
        // Even samples as real parts, odd samples as imaginary parts, in bit-reversed order.
        for (std::size_t i = 0; i < m; ++i) {
            re_[reversed_[i]] = sample(2 * i);
            im_[reversed_[i]] = sample(2 * i + 1);
        }
        for (std::size_t s = 0; s + 1 < m; s += 2) {
            const float ar = re_[s], ai = im_[s], br = re_[s + 1], bi = im_[s + 1];
            re_[s] = ar + br;
            im_[s] = ai + bi;
            re_[s + 1] = ar - br;
            im_[s + 1] = ai - bi;
        }
        return;
    }
    // Each group of four places in bit-reversed order gathers its inputs (even samples as real
    // parts, odd ones as imaginary parts) and runs the stages of length 2 and 4 on them.
    for (std::size_t s = 0; s < m; s += 4) {
        float xr[4], xi[4];
        for (std::size_t q = 0; q < 4; ++q) {
            const std::size_t at = 2 * static_cast<std::size_t>(reversed_[s + q]);
            xr[q] = sample(at);
            xi[q] = sample(at + 1);
        }
        // Length 2.
        const float ar = xr[0] + xr[1], ai = xi[0] + xi[1];
        const float br = xr[0] - xr[1], bi = xi[0] - xi[1];
        const float cr = xr[2] + xr[3], ci = xi[2] + xi[3];
        const float dr = xr[2] - xr[3], di = xi[2] - xi[3];
        // Length 4: twiddles 1 and -i, where (dr + i·di) · (-i) = di - i·dr.
        re_[s] = ar + cr;
        im_[s] = ai + ci;
        re_[s + 2] = ar - cr;
        im_[s + 2] = ai - ci;
        re_[s + 1] = br + di;
        im_[s + 1] = bi - dr;
        re_[s + 3] = br - di;
        im_[s + 3] = bi + dr;
    }
}

void RealFft::LaterStages() {
    const std::size_t m = half_;
    float* re = re_.data();
    float* im = im_.data();
    // Length 8 and up: four butterflies at a time, the stage's twiddles read in order.
    const float* twr = twiddleRe_.data();
    const float* twi = twiddleIm_.data();
    for (std::size_t len = 8; len <= m; len <<= 1) {
        const std::size_t h = len / 2;
        for (std::size_t start = 0; start < m; start += len) {
            float* ar = re + start;
            float* ai = im + start;
            float* br = ar + h;
            float* bi = ai + h;
            for (std::size_t j = 0; j < h; j += 4) {
                const Float4 wr = Load(twr + j), wi = Load(twi + j);
                const Float4 xr = Load(br + j), xi = Load(bi + j);
                const Float4 tr = wr * xr - wi * xi;
                const Float4 ti = wr * xi + wi * xr;
                const Float4 yr = Load(ar + j), yi = Load(ai + j);
                Store(br + j, yr - tr);
                Store(bi + j, yi - ti);
                Store(ar + j, yr + tr);
                Store(ai + j, yi + ti);
            }
        }
        twr += h;
        twi += h;
    }
}

template <class Scalar, class Vector>
void RealFft::Split(Scalar scalar, Vector vector) const {
    const std::size_t m = half_;
    const float* re = re_.data();
    const float* im = im_.data();
    const float* sr = splitRe_.data();
    const float* si = splitIm_.data();
    // Bin k from z = z[k] and c = the conjugate of z[m - k] (z[0] for k = 0), with w = exp(-πik/m):
    // X = (z + c) / 2 + w · (0 - 0.5i) · (z - c). Written once for single values and for four.
    auto bin = [](auto zr, auto zi, auto cr, auto ci, auto wr, auto wi, auto& xr, auto& xi) {
        const auto er = 0.5f * (zr + cr);
        const auto ei = 0.5f * (zi + ci);
        const auto orr = 0.5f * (zi - ci);
        const auto oi = -0.5f * (zr - cr);
        xr = er + wr * orr - wi * oi;
        xi = ei + wr * oi + wi * orr;
    };
    auto single = [&](std::size_t k, std::size_t mirror) {
        float xr, xi;
        bin(re[k], im[k], re[mirror], -im[mirror], sr[k], si[k], xr, xi);
        scalar(k, xr, xi);
    };
    single(0, 0);
    // Bins k and m - k read the same two values: one pass from both ends, four of each at a time.
    std::size_t k = 1;
    for (; k + 4 <= m / 2; k += 4) {
        const std::size_t j = m - k - 3;  // bins j .. j + 3 mirror k + 3 .. k
        const Float4 ar = Load(re + k), ai = Load(im + k);
        const Float4 br = Reverse(Load(re + j)), bi = Reverse(Load(im + j));
        Float4 xr, xi, yr, yi;
        bin(ar, ai, br, -bi, Load(sr + k), Load(si + k), xr, xi);
        bin(br, bi, ar, -ai, Reverse(Load(sr + j)), Reverse(Load(si + j)), yr, yi);
        vector(k, xr, xi);
        vector(j, Reverse(yr), Reverse(yi));
    }
    for (; k < m / 2; ++k) {
        single(k, m - k);
        single(m - k, k);
    }
    single(m / 2, m / 2);
}

void RealFft::Transform(const float* in, std::complex<float>* out) {
    LoadFirstStages(in, nullptr);
    LaterStages();
    // std::complex<float> is laid out as two floats, real part first.
    float* o = reinterpret_cast<float*>(out);
    auto scalar = [o](std::size_t k, float r, float i) {
        o[2 * k] = r;
        o[2 * k + 1] = i;
    };
    Split(scalar, [&](std::size_t k, Float4 r, Float4 i) {
        for (std::size_t q = 0; q < 4; ++q) scalar(k + q, r[q], i[q]);
    });
}

void RealFft::Magnitudes(const float* in, const float* window, float scale, float* out) {
    LoadFirstStages(in, window);
    LaterStages();
    // Squares first, roots after: magnitudes of windowed samples in -1..1 cannot overflow a
    // square (plain sqrt, not hypot), and blocks of a fixed length let the roots run as vectors.
    Split([out](std::size_t k, float r, float i) { out[k] = r * r + i * i; },
          [out](std::size_t k, Float4 r, Float4 i) { Store(out + k, r * r + i * i); });
    constexpr std::size_t kBlock = 16;
    std::size_t k = 0;
    for (; k + kBlock <= half_; k += kBlock)
        for (std::size_t q = 0; q < kBlock; ++q) out[k + q] = std::sqrt(out[k + q]) * scale;
    for (; k < half_; ++k) out[k] = std::sqrt(out[k]) * scale;
}

}  // namespace engine
