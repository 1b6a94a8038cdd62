/*
 * Converts colours between RGBA and hue, saturation and lightness, and draws random ones by
 * picking the three components and passing them through ToColor. ToColor derives two bounds from
 * saturation and lightness, then GetRGB places each channel between them.
 */
#include "world/UtilsColor.h"

#include <algorithm>

#include "base/Utils.h"
#include "world/TUNNELColor.h"

namespace world {

namespace {
constexpr float kThird = 1.0f / 3.0f;
}  // namespace

glm::vec4 Utils::GetRandomColor() {
    // Drawn in this order so that a seeded source gives the same colours every run.
    float h = base::Utils::RandomValue();
    float s = base::Utils::RandomRange(0.3f, 0.4f);
    float l = base::Utils::RandomRange(0.45f, 0.6f);
    return ToColor(TUNNELColor(h, s, l, 1.0f));
}

glm::vec4 Utils::ToColor(const TUNNELColor& c) {
    // Keeps the lightness strictly between 0 and 1 for coloured input, so 0 becomes 0.001 and 1
    // becomes 0.999.
    float l = c.l <= 0.0f ? 0.001f : (c.l >= 1.0f ? 0.999f : c.l);
    // A grey keeps the lightness it was given, even outside [0, 1].
    if (c.s == 0.0f) return {c.l, c.l, c.l, c.a};
    float v2 = l < 0.5f ? l * (1.0f + c.s) : l + c.s - l * c.s;
    float v1 = 2.0f * l - v2;
    return {GetRGB(v1, v2, c.h + kThird), GetRGB(v1, v2, c.h), GetRGB(v1, v2, c.h - kThird), c.a};
}

float Utils::GetRGB(float v1, float v2, float h) {
    // One wrap is enough for a hue in [0, 1] shifted by a third: -0.25 becomes 0.75.
    if (h < 0.0f) h += 1.0f;
    if (h > 1.0f) h -= 1.0f;
    if (6.0f * h < 1.0f) return v1 + (v2 - v1) * 6.0f * h;
    if (2.0f * h < 1.0f) return v2;
    if (3.0f * h < 2.0f) return v1 + (v2 - v1) * (2.0f / 3.0f - h) * 6.0f;
    return v1;
}

TUNNELColor Utils::FromColor(const glm::vec4& color) {
    float r = color.r;
    float g = color.g;
    float b = color.b;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float l = (max + min) / 2.0f;
    // Returning here for greys keeps d above zero in the divisions below.
    if (max == min) return TUNNELColor(0.0f, 0.0f, l, color.a);
    float d = max - min;
    float s = l > 0.5f ? d / (2.0f - max - min) : d / (max + min);
    float h;
    if (max == r) {
        // Adding 6 keeps the hue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, hence 0.917.
        h = (g - b) / d + (g < b ? 6.0f : 0.0f);
    } else if (max == g) {
        h = (b - r) / d + 2.0f;
    } else {
        h = (r - g) / d + 4.0f;
    }
    return TUNNELColor(h / 6.0f, s, l, color.a);
}

}  // namespace world
