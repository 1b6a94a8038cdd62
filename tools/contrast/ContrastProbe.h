#pragma once
#include <cstdint>
#include <vector>

/// Contrast of a text against the pixels right round its glyphs, measured in a screenshot.
namespace ContrastProbe {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

/// A rectangle of pixels, origin top-left.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

/// What one measure found: the glyph pixels (the text's ink colour), the pixels of the band
/// round them, and the contrast ratios between the ink and the band's pixels.
struct Figures {
    int inkPixels = 0;
    int bandPixels = 0;
    /// Lowest ratio, the 5th percentile (95% of the band is at least this far from the ink),
    /// and the median.
    double lowest = 0.0;
    double fifth = 0.0;
    double median = 0.0;
};

/// Contrast ratio of two colours (sRGB, 0..255) by their relative luminance: (L1 + 0.05) /
/// (L2 + 0.05), the lighter over the darker, 1 (none) to 21 (black on white).
double Ratio(const Rgb& a, const Rgb& b);

/// Measures a text of colour `ink` inside `box` of an RGBA image (rows from the top): glyph
/// pixels are those within `tolerance` (Euclidean, 0..255 units) of the ink and, with a `halo`
/// colour, the glyphs' antialiased edge where it is more ink than halo (at least half covered);
/// the band is every pixel, not itself glyph, whose distance to the nearest glyph pixel (in
/// pixels, within 8% of the straight distance) lies between `bandFrom` and `bandTo`. The glyphs of
/// other texts nearby, given by their inks in `others` (drawn over the same halo), are not
/// counted in the band. No ink found gives all zeros.
Figures Measure(const std::vector<std::uint8_t>& rgba, int width, int height, const Box& box, const Rgb& ink,
                const Rgb* halo = nullptr, const std::vector<Rgb>& others = {}, float bandFrom = 1.5f, float bandTo = 3.0f,
                int tolerance = 12);

}  // namespace ContrastProbe
