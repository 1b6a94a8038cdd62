// Measures how readable a text is in a screenshot: the contrast between its ink and the pixels
// right round its glyphs. Also writes the preferences that start a run in a chosen tube colour,
// so the measure can be taken over the darkest and the lightest colours the scheme can draw.
//
//   measure_contrast IMAGE.png X Y W H INK[/HALO[/OTHER...]] [NAME]   one line of figures (box
//       in pixels, top-left; colours as RRGGBB: the text's ink, its halo, the inks of other
//       texts in the box, whose glyphs are not counted as the text's surroundings)
//   measure_contrast tube-prefs H S L                   prefs.json text for a tube colour (HSL, 0..1)
//   measure_contrast tube-extremes                      the darkest and lightest tube colours, HSL
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContrastProbe.h"
#include "base/Utils.h"
#include "engine/render/ImageCodec.h"
#include "world/Base64.h"
#include "world/TUNNELColor.h"
#include "world/UtilsColor.h"

using namespace world;

namespace {
// The range the colour scheme draws its tube colours from: any hue, this saturation and lightness.
constexpr float kSaturation[2] = {0.3f, 0.4f};
constexpr float kLightness[2] = {0.45f, 0.6f};

double Luminance(const glm::vec4& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: measure_contrast IMAGE.png X Y W H INK[/HALO[/OTHER...]] [NAME]\n"
                 "       measure_contrast tube-prefs H S L\n"
                 "       measure_contrast tube-extremes\n");
    return 2;
}

int TubePrefs(float h, float s, float l) {
    glm::vec4 c = world::Utils::ToColor(TUNNELColor(h, s, l, 1.0f));
    // The stored colour: a float array (type byte 0, then each float's little-endian bytes).
    std::vector<std::uint8_t> bytes{0};
    for (float v : {c.r, c.g, c.b, c.a}) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    }
    std::printf("{\"int\":{},\"float\":{},\"string\":{\"LAST_COLOR_USED\":\"%s\"}}\n", Base64::Encode(bytes).c_str());
    return 0;
}

int TubeExtremes() {
    float darkHue = 0.0f, lightHue = 0.0f;
    double dark = 2.0, light = -1.0;
    for (int i = 0; i < 3600; ++i) {
        const float h = static_cast<float>(i) / 3600.0f;
        const double lo = Luminance(world::Utils::ToColor(TUNNELColor(h, kSaturation[1], kLightness[0], 1.0f)));
        const double hi = Luminance(world::Utils::ToColor(TUNNELColor(h, kSaturation[1], kLightness[1], 1.0f)));
        if (lo < dark) dark = lo, darkHue = h;
        if (hi > light) light = hi, lightHue = h;
    }
    std::printf("darkest %.4f %.2f %.2f luminance %.3f\n", darkHue, kSaturation[1], kLightness[0], dark);
    std::printf("lightest %.4f %.2f %.2f luminance %.3f\n", lightHue, kSaturation[1], kLightness[1], light);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "tube-prefs")
        return TubePrefs(std::stof(argv[2]), std::stof(argv[3]), std::stof(argv[4]));
    if (argc == 2 && std::string(argv[1]) == "tube-extremes") return TubeExtremes();
    if (argc != 7 && argc != 8) return Usage();
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string why;
    auto image = engine::DecodeImage(bytes.str(), why);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
        return 1;
    }
    ContrastProbe::Box box{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    auto rgb = [](const std::string& hex) {
        const unsigned v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        return ContrastProbe::Rgb{static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255),
                                  static_cast<int>(v & 255)};
    };
    std::vector<ContrastProbe::Rgb> colours;
    std::stringstream spec(argv[6]);
    for (std::string part; std::getline(spec, part, '/');) colours.push_back(rgb(part));
    if (colours.empty()) return Usage();
    const std::vector<ContrastProbe::Rgb> others(colours.size() > 2 ? colours.begin() + 2 : colours.end(),
                                                 colours.end());
    ContrastProbe::Figures f = ContrastProbe::Measure(image->rgba, image->width, image->height, box, colours[0],
                                                      colours.size() > 1 ? &colours[1] : nullptr, others);
    std::printf("%s ink %d band %d lowest %.2f p5 %.2f median %.2f\n", argc == 8 ? argv[7] : argv[1], f.inkPixels,
                f.bandPixels, f.lowest, f.fifth, f.median);
    return f.inkPixels > 0 ? 0 : 1;
}
