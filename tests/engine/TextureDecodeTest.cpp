/*
 * Encodes tiny RGBA images to PNG or JPEG in memory, decodes them through Texture, and checks
 * sizes, texels, versions and logged errors. Pixels supplies the shared source image. Tests that
 * build a Texture directly cover the rule that the byte count must be width × height × 4.
 */
#include <string>
#include <vector>

#include "Images.h"
#include "TestWorld.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

using namespace engine;

using TextureDecodeTest = TestWorld;

namespace {
// A 3 × 2 image whose texels all differ, rows from the top.
std::vector<std::uint8_t> Pixels() {
    // Four bytes per texel, so 3 × 2 × 4 = 24 bytes. The alphas of 128 and 0 sit on coloured
    // texels, so a codec that premultiplied or cleared hidden colour would fail the exact
    // comparison.
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 0, 0, 255, 10, 20, 30, 0};
}

std::string Jpeg(int w, int h, const std::vector<std::uint8_t>& rgba) { return EncodeJpeg(w, h, rgba); }
}  // namespace

TEST_F(TextureDecodeTest, PngKeepsEveryTexel) {
    std::string png = EncodePng(3, 2, Pixels());
    ASSERT_FALSE(png.empty());
    // A PNG signature starts with the byte 0x89; the letters follow at offsets 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto tex = Texture::Decode(png, "tiny");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->pixels(), Pixels());
    EXPECT_EQ(tex->name(), "tiny");
}

TEST_F(TextureDecodeTest, JpegDecodesToItsColours) {
    // A flat 8 × 8 orange block survives JPEG's loss within a few steps.
    std::vector<std::uint8_t> orange;
    for (int i = 0; i < 64; ++i) orange.insert(orange.end(), {240, 120, 30, 255});
    std::string jpg = Jpeg(8, 8, orange);
    // Every JPEG stream opens with the start-of-image marker FF D8.
    ASSERT_EQ(jpg.substr(0, 2), "\xFF\xD8");
    auto tex = Texture::Decode(jpg);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 8);
    ASSERT_EQ(tex->height(), 8);
    for (std::size_t i = 0; i < tex->pixels().size(); i += 4) {
        EXPECT_NEAR(tex->pixels()[i], 240, 6);
        EXPECT_NEAR(tex->pixels()[i + 1], 120, 6);
        EXPECT_NEAR(tex->pixels()[i + 2], 30, 6);
        // JPEG stores no alpha, so the decoder has to supply full opacity, with no loss to allow
        // for.
        EXPECT_EQ(tex->pixels()[i + 3], 255);
    }
}

TEST_F(TextureDecodeTest, CorruptBytesGiveNoTexture) {
    std::string png = EncodePng(3, 2, Pixels());
    std::string jpg = Jpeg(3, 2, Pixels());
    std::string badCrc = png;
    // After the 8-byte signature, 4 length bytes, 4 type bytes and 4 width bytes, offset 20 is the
    // top byte of the height. Flipping bits there leaves the header's stored CRC out of step.
    badCrc[20] = static_cast<char>(badCrc[20] ^ 0x5A);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "this is not an image"},
        {"png signature only", png.substr(0, 8)},
        {"png cut in its data", png.substr(0, png.size() / 2)},
        {"jpeg header only", jpg.substr(0, 20)},
        {"png with a broken header", badCrc},
    };
    for (const auto& [label, bytes] : cases) {
        logs.clear();
        EXPECT_FALSE(Texture::Decode(bytes, label)) << label;
        EXPECT_TRUE(Logged(LogLevel::Error, std::string("Texture '") + label + "' not decoded")) << label;
    }
}

TEST_F(TextureDecodeTest, PixelCountsMustMatchTheSize) {
    // 3 × 3 needs 36 bytes and gets 24.
    EXPECT_TRUE(EncodePng(3, 3, Pixels()).empty());
    // No bytes do match 0 × 2, so here the zero width itself is what gets refused.
    EXPECT_TRUE(EncodePng(0, 2, {}).empty());

    // 2 × 2 needs 16 bytes; given 3, the texture keeps its size and becomes opaque white.
    Texture wrong(2, 2, {1, 2, 3}, "wrong");
    EXPECT_TRUE(Logged(LogLevel::Error, "filled with white"));
    EXPECT_EQ(wrong.pixels(), std::vector<std::uint8_t>(16, 255));

    Texture t(3, 2, Pixels());
    auto version = t.version();
    EXPECT_FALSE(t.SetPixels({0, 0, 0, 0}));
    // A refused change must leave the version alone; it rises only when the pixels are really
    // replaced.
    EXPECT_EQ(t.version(), version);
    EXPECT_EQ(t.pixels(), Pixels());
    EXPECT_TRUE(t.SetPixels(std::vector<std::uint8_t>(24, 7)));
    EXPECT_GT(t.version(), version);
}

TEST_F(TextureDecodeTest, ReinitializeTakesANewSizeOnlyWithMatchingPixels) {
    Texture t(3, 2, Pixels());
    auto version = t.version();
    EXPECT_FALSE(t.Reinitialize(4, 4, std::vector<std::uint8_t>(10, 1)));
    EXPECT_FALSE(t.Reinitialize(0, 4, {}));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.version(), version);
    EXPECT_TRUE(t.Reinitialize(1, 2, std::vector<std::uint8_t>(8, 9)));
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.pixels(), std::vector<std::uint8_t>(8, 9));
    EXPECT_GT(t.version(), version);
    // A failed load through the texture logs nothing and keeps it.
    std::string why;
    EXPECT_FALSE(t.LoadImage("no picture", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(t.width(), 1);
    EXPECT_FALSE(Logged(LogLevel::Error, "not decoded"));
}
