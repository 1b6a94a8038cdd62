#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/Transform.h"
#include "engine/render/SoftShapes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextHalo.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {
// A 20 × 9 coverage grid holding one vertical stroke, 2 pixels wide, in columns 9 and 10.
std::vector<std::uint8_t> Stroke() {
    std::vector<std::uint8_t> c(20 * 9, 0);
    for (int y = 0; y < 9; ++y) c[static_cast<std::size_t>(y * 20 + 9)] = c[static_cast<std::size_t>(y * 20 + 10)] = 255;
    return c;
}
}  // namespace

// The halo reaches `radius` pixels beyond the glyphs on every side, fades over one pixel, and
// grows the grid by the padding so that nothing is cut at the text's edges.
TEST(TextHalo, CoversTheGlyphsAndARingOfTheRadiusAroundThem) {
    const std::vector<std::uint8_t> stroke = Stroke();
    const int pad = 4;
    std::vector<std::uint8_t> halo = HaloCoverage(stroke.data(), 20, 9, 2.0f, pad);
    const int w = 20 + 2 * pad;
    ASSERT_EQ(halo.size(), static_cast<std::size_t>(w * (9 + 2 * pad)));
    auto at = [&](int x, int y) { return halo[static_cast<std::size_t>((y + pad) * w + x + pad)]; };
    struct Case {
        int x, y;
        int lowest, highest;
    };
    // Columns left of the stroke, on a middle row: inside, 1 and 2 pixels out (covered), 3 out
    // (clear). Above the stroke's top the halo covers as far (in the padding); off a corner,
    // diagonally, it fades.
    for (Case c : {Case{9, 4, 255, 255}, Case{8, 4, 255, 255}, Case{7, 4, 255, 255}, Case{6, 4, 0, 0},
                   Case{9, -2, 255, 255}, Case{9, -3, 0, 0}, Case{12, 10, 20, 80}, Case{11, 10, 120, 180}})
        EXPECT_TRUE(at(c.x, c.y) >= c.lowest && at(c.x, c.y) <= c.highest)
            << "pixel " << c.x << "," << c.y << " = " << static_cast<int>(at(c.x, c.y));
}

// Composited, the ink keeps its own colour where the glyphs are and the halo colour shows
// round them; the alpha is the union of both.
TEST(TextHalo, CompositeDrawsTheInkOverTheHalo) {
    const std::vector<std::uint8_t> stroke = Stroke();
    const int pad = 3;
    std::vector<std::uint8_t> halo = HaloCoverage(stroke.data(), 20, 9, 2.0f, pad);
    std::vector<std::uint8_t> rgba = CompositeOutlined(stroke.data(), 20, 9, halo, pad, {0.25f, 0.15f, 0.24f}, {1, 1, 1});
    const int w = 20 + 2 * pad;
    auto px = [&](int x, int y) { return &rgba[static_cast<std::size_t>(((y + pad) * w + x + pad) * 4)]; };
    const std::uint8_t* ink = px(9, 4);
    EXPECT_EQ(ink[0], 64);
    EXPECT_EQ(ink[1], 38);
    EXPECT_EQ(ink[3], 255);
    const std::uint8_t* ring = px(7, 4);
    EXPECT_EQ(ring[0], 255);
    EXPECT_EQ(ring[2], 255);
    EXPECT_EQ(ring[3], 255);
    EXPECT_EQ(px(0, 4)[3], 0) << "far from the glyphs nothing is drawn";
    // A mismatched halo grid draws nothing rather than reading past it.
    std::vector<std::uint8_t> none = CompositeOutlined(stroke.data(), 20, 9, std::vector<std::uint8_t>(5, 255), pad, {}, {});
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](std::uint8_t v) { return v == 0; }));
}

// A text's draw carries its halo in screen pixels, and the size it is shown at: a text that an
// animation scales up five times is rendered five times larger, not stretched.
TEST_F(UiFixture, TextDrawsCarryTheirHaloAndTheSizeTheyAreShownAt) {
    auto* plain = Element("plain", nullptr, {100, 40})->gameObject()->AddComponent<Text>();
    plain->text = "12";
    plain->fontSize = 20;
    auto* popup = Element("popup", nullptr, {100, 40})->gameObject()->AddComponent<Text>();
    popup->text = "-2.6";
    popup->fontSize = 16;
    popup->outlineColor = {1, 1, 1, 1};
    popup->outlineWidth = 1.5f;
    popup->transform()->SetLocalScale({5.0f, 5.0f, 0.0f});
    canvas->referenceResolution = {1080.0f, 1920.0f};
    const float scale = canvas->scaleFactor();

    auto draws = UiMeshes::Collect();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].pixelSize, 20.0f * scale);
    EXPECT_FALSE(draws[0].scaled);
    EXPECT_FLOAT_EQ(draws[0].outlinePixels, 0.0f) << "no halo asked for";
    EXPECT_FLOAT_EQ(draws[1].pixelSize, 16.0f * 5.0f * scale);
    EXPECT_TRUE(draws[1].scaled);
    EXPECT_FLOAT_EQ(draws[1].outlinePixels, 1.5f * 5.0f * scale);
    // A thin halo keeps enough pixels to clear the glyphs' soft edges.
    EXPECT_FLOAT_EQ(HaloPixels(0.1f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(HaloPixels(0.0f, 3.0f), 0.0f);
}

// The soft shapes: a shadow blob is darkest in the middle and clear at its rim and corners
// (a round shadow, never a square); a ring is opaque between its radii and clear elsewhere.
TEST(SoftShapes, BlobIsRoundAndSoftAndRingsKeepToTheirRadii) {
    auto blob = SoftShapes::Blob(64, 0.5f, "blob");
    auto alpha = [](const Texture& t, int x, int y) { return t.pixels()[static_cast<std::size_t>((y * t.width() + x) * 4 + 3)]; };
    EXPECT_NEAR(alpha(*blob, 32, 32), 127, 3);
    EXPECT_EQ(alpha(*blob, 0, 0), 0) << "corner";
    EXPECT_EQ(alpha(*blob, 0, 32), 0) << "rim";
    EXPECT_GT(alpha(*blob, 32, 48), alpha(*blob, 32, 58)) << "fades outwards";
    EXPECT_GT(alpha(*blob, 32, 48), 40);

    auto ring = SoftShapes::Ring(100, 0.8f, "ring");
    EXPECT_EQ(alpha(*ring, 50, 50), 0) << "centre";
    EXPECT_EQ(alpha(*ring, 95, 50), 255) << "between the radii";
    EXPECT_EQ(alpha(*ring, 1, 1), 0) << "corner";
    EXPECT_EQ(alpha(*SoftShapes::Ring(100, 0.0f, "disc"), 50, 50), 255) << "inner 0 is a disc";
}
