#include "ContrastProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ContrastProbe {
namespace {
double Linear(int channel) {
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgb& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
}  // namespace

double Ratio(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
// Whether c is a blend of a and b (within `tolerance` of the segment) nearer a than b.
bool MostlyFirst(const Rgb& c, const Rgb& a, const Rgb& b, int tolerance) {
    const double ab[3] = {double(b.r - a.r), double(b.g - a.g), double(b.b - a.b)};
    const double ac[3] = {double(c.r - a.r), double(c.g - a.g), double(c.b - a.b)};
    const double len = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    if (len <= 0.0) return false;
    const double t = std::clamp((ac[0] * ab[0] + ac[1] * ab[1] + ac[2] * ab[2]) / len, 0.0, 1.0);
    double off = 0.0;
    for (int i = 0; i < 3; ++i) off += (ac[i] - t * ab[i]) * (ac[i] - t * ab[i]);
    return t < 0.5 && off <= 4.0 * tolerance * tolerance;
}
}  // namespace

Figures Measure(const std::vector<std::uint8_t>& rgba, int width, int height, const Box& box, const Rgb& ink,
                const Rgb* halo, const std::vector<Rgb>& others, float bandFrom, float bandTo, int tolerance) {
    Figures f;
    const int x0 = std::clamp(box.x, 0, width), y0 = std::clamp(box.y, 0, height);
    const int x1 = std::clamp(box.x + box.width, 0, width), y1 = std::clamp(box.y + box.height, 0, height);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return f;
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // Distance of every pixel of the box to the nearest glyph pixel, by a forward and a backward
    // chamfer sweep (steps of 1 and 1.41: within 8% of the straight distance).
    const float far = std::numeric_limits<float>::max() / 4.0f;
    std::vector<float> d(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), far);
    auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    std::vector<bool> core(d.size(), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixel(x0 + x, y0 + y);
            const int dr = c.r - ink.r, dg = c.g - ink.g, db = c.b - ink.b;
            if (dr * dr + dg * dg + db * db <= tolerance * tolerance) core[at(x, y)] = true;
        }
    // Glyph pixels: the ink itself and, over a halo, the glyphs' soft edge next to it (a blend
    // more ink than halo, so at least half covered by the glyph). Only pixels touching the ink
    // count as edge: where the halo fades into a dark background its blends can look alike.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool glyph = core[at(x, y)];
            if (!glyph && halo && MostlyFirst(pixel(x0 + x, y0 + y), ink, *halo, tolerance))
                for (int dy = -1; dy <= 1 && !glyph; ++dy)
                    for (int dx = -1; dx <= 1 && !glyph; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        glyph = nx >= 0 && ny >= 0 && nx < w && ny < h && core[at(nx, ny)];
                    }
            if (glyph) {
                d[at(x, y)] = 0.0f;
                ++f.inkPixels;
            }
        }
    if (f.inkPixels == 0) return f;
    constexpr float kDiagonal = 1.41421356f;
    auto relax = [&](int x, int y, int dx, int dy) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        d[at(x, y)] = std::min(d[at(x, y)], d[at(nx, ny)] + (dx != 0 && dy != 0 ? kDiagonal : 1.0f));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}, {-1, -1}, {1, -1}}) relax(x, y, dx, dy);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) relax(x, y, dx, dy);
    std::vector<double> ratios;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (d[at(x, y)] >= std::max(bandFrom, 1.0f) && d[at(x, y)] <= bandTo) {
                const Rgb c = pixel(x0 + x, y0 + y);
                if (halo && MostlyFirst(c, ink, *halo, tolerance)) continue;
                if (halo && std::any_of(others.begin(), others.end(), [&](const Rgb& o) {
                        const int dr = c.r - o.r, dg = c.g - o.g, db = c.b - o.b;
                        return dr * dr + dg * dg + db * db <= tolerance * tolerance || MostlyFirst(c, o, *halo, tolerance);
                    }))
                    continue;
                ratios.push_back(Ratio(ink, c));
            }
    f.bandPixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return f;
    std::sort(ratios.begin(), ratios.end());
    f.lowest = ratios.front();
    f.fifth = ratios[ratios.size() * 5 / 100];
    f.median = ratios[ratios.size() / 2];
    return f;
}

}  // namespace ContrastProbe
