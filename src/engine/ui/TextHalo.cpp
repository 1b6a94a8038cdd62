#include "engine/ui/TextHalo.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Glyph pixels at least this covered are the halo's seeds.
constexpr std::uint8_t kSeed = 128;
// A diagonal step of the two-pass distance sweep.
constexpr float kDiagonal = 1.41421356f;
// A halo narrower than this does not clear the antialiased edges of small glyphs.
constexpr float kLeastHaloPixels = 3.0f;

// Rounded to the nearest byte (a plain add and cast: this runs for every pixel of a texture).
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::vector<std::uint8_t> HaloCoverage(const std::uint8_t* coverage, int width, int height, float radius, int pad) {
    pad = std::max(pad, 0);
    const int w = width + 2 * pad;
    const int h = height + 2 * pad;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)), 0);
    if (w <= 0 || h <= 0) return out;
    // Distance in pixels to the nearest seed, by a forward and a backward chamfer sweep (within
    // about 8% of the true distance, plenty for a soft edge), over a grid with a border of one
    // far cell on every side so that the sweeps need no bounds checks.
    const float far = 1e9f;
    const std::size_t stride = static_cast<std::size_t>(w) + 2;
    std::vector<float> grid(stride * (static_cast<std::size_t>(h) + 2), far);
    auto cell = [&](int x, int y) { return &grid[(static_cast<std::size_t>(y) + 1) * stride + static_cast<std::size_t>(x) + 1]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >= kSeed)
                *cell(x + pad, y + pad) = 0.0f;
    const std::ptrdiff_t up = -static_cast<std::ptrdiff_t>(stride);
    for (int y = 0; y < h; ++y) {
        float* c = cell(0, y);
        for (int x = 0; x < w; ++x, ++c)
            *c = std::min({*c, c[-1] + 1.0f, c[up] + 1.0f, c[up - 1] + kDiagonal, c[up + 1] + kDiagonal});
    }
    const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(stride);
    for (int y = h - 1; y >= 0; --y) {
        float* c = cell(w - 1, y);
        for (int x = w - 1; x >= 0; --x, --c)
            *c = std::min({*c, c[1] + 1.0f, c[down] + 1.0f, c[down + 1] + kDiagonal, c[down - 1] + kDiagonal});
    }
    auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A seed's centre lies half a pixel inside the glyph's edge, and the halo's own edge
            // is smoothed over one pixel: full up to `radius` out, gone half a pixel later.
            float halo = radius + 1.0f - *cell(x, y);
            float glyph = 0.0f;
            const int gx = x - pad, gy = y - pad;
            if (gx >= 0 && gy >= 0 && gx < width && gy < height)
                glyph = coverage[static_cast<std::size_t>(gy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(gx)] / 255.0f;
            out[at(x, y)] = Byte(std::max(halo, glyph));
        }
    return out;
}

std::vector<std::uint8_t> CompositeOutlined(const std::uint8_t* coverage, int width, int height,
                                            const std::vector<std::uint8_t>& haloCoverage, int pad,
                                            const glm::vec3& ink, const glm::vec3& halo) {
    pad = std::max(pad, 0);
    const int w = width + 2 * pad;
    const int h = height + 2 * pad;
    std::vector<std::uint8_t> out(haloCoverage.size() * 4, 0);
    if (w <= 0 || h <= 0 || haloCoverage.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            const int gx = x - pad, gy = y - pad;
            float g = 0.0f;
            if (gx >= 0 && gy >= 0 && gx < width && gy < height)
                g = coverage[static_cast<std::size_t>(gy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(gx)] / 255.0f;
            const float o = haloCoverage[i] / 255.0f;
            // The ink over the halo: a = g + o (1 - g), colour weighted by each one's share.
            const float a = g + o * (1.0f - g);
            glm::vec3 c = a > 0.0f ? (ink * g + halo * (o * (1.0f - g))) / a : ink;
            out[i * 4 + 0] = Byte(c.r);
            out[i * 4 + 1] = Byte(c.g);
            out[i * 4 + 2] = Byte(c.b);
            out[i * 4 + 3] = Byte(a);
        }
    return out;
}

float HaloPixels(float width, float scale) {
    if (width <= 0.0f) return 0.0f;
    return std::max(width * scale, kLeastHaloPixels);
}

}  // namespace engine
