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

Figures Measure(const std::vector<std::uint8_t>& rgba, int width, int height, const Box& box, const Rgb& ink,
                int bandFrom, int bandTo, int tolerance) {
    Figures f;
    const int x0 = std::clamp(box.x, 0, width), y0 = std::clamp(box.y, 0, height);
    const int x1 = std::clamp(box.x + box.width, 0, width), y1 = std::clamp(box.y + box.height, 0, height);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return f;
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // King-move distance of every pixel of the box to the nearest glyph pixel, by two sweeps.
    const int far = std::numeric_limits<int>::max() / 2;
    std::vector<int> d(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), far);
    auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixel(x0 + x, y0 + y);
            const int dr = c.r - ink.r, dg = c.g - ink.g, db = c.b - ink.b;
            if (dr * dr + dg * dg + db * db <= tolerance * tolerance) {
                d[at(x, y)] = 0;
                ++f.inkPixels;
            }
        }
    if (f.inkPixels == 0) return f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}, {-1, -1}, {1, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w) d[at(x, y)] = std::min(d[at(x, y)], d[at(nx, ny)] + 1);
            }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny < h) d[at(x, y)] = std::min(d[at(x, y)], d[at(nx, ny)] + 1);
            }
    std::vector<double> ratios;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (d[at(x, y)] >= std::max(bandFrom, 1) && d[at(x, y)] <= bandTo) ratios.push_back(Ratio(ink, pixel(x0 + x, y0 + y)));
    f.bandPixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return f;
    std::sort(ratios.begin(), ratios.end());
    f.lowest = ratios.front();
    f.fifth = ratios[ratios.size() * 5 / 100];
    f.median = ratios[ratios.size() / 2];
    return f;
}

}  // namespace ContrastProbe
