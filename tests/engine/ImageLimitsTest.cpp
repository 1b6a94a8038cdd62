// Pictures are sized from their headers before anything is decoded: a huge JPEG decodes at a
// reduced scale, and what would still be too large is refused without being allocated.
#include <gtest/gtest.h>

#include <string>

#include "Images.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// A PNG whose header claims a size; no pixel data follows (the size is all a decoder may read).
std::string PngClaiming(unsigned w, unsigned h) {
    std::string png = "\x89PNG\r\n\x1A\n";
    png += std::string("\0\0\0\x0D", 4) + "IHDR";
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    png += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA
    png += std::string(4, '\0');              // the checksum
    return png;
}
}  // namespace

TEST(ImageLimits, AJpegDecodesAtTheSmallestScaleThatStillCoversTheWantedSide) {
    struct Case {
        int w, h, wanted, outW, outH;
    } cases[] = {
        {100, 60, 128, 100, 60},       // smaller than wanted: full size
        {512, 512, 128, 128, 128},     // 1/4
        {1000, 500, 128, 250, 125},    // 1/4: 1/8 would fall below 128
        {1000, 500, 300, 500, 250},    // 1/2
        {1000, 600, 100, 125, 75},     // 1/8
        {16000, 16000, 128, 2000, 2000},
        {20000, 20000, 128, 2500, 2500},
    };
    const std::string small = GreyJpeg(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string jpeg = c.w <= 1000 ? GreyJpeg(c.w, c.h) : ClaimingSize(small, c.w, c.h);
        std::string why;
        auto image = DecodeImageReduced(jpeg, c.wanted, why);
        ASSERT_TRUE(image) << why;
        EXPECT_EQ(image->width, c.outW);
        EXPECT_EQ(image->height, c.outH);
        EXPECT_EQ(image->rgba.size(), static_cast<size_t>(c.outW) * c.outH * 4);
    }
}

TEST(ImageLimits, PicturesBeyondTheDecodedPixelLimitAreRefusedByTheirHeader) {
    const std::string small = GreyJpeg(64, 64);
    struct Case {
        const char* name;
        std::string bytes;
        bool reduced;  // through DecodeImageReduced, else DecodeImage
    } cases[] = {
        {"JPEG 60000 x 60000 even at 1/8", ClaimingSize(small, 60000, 60000), true},
        {"JPEG 16000 x 16000 at full size", ClaimingSize(small, 16000, 16000), false},
        {"PNG 6000 x 6000", PngClaiming(6000, 6000), true},
        {"PNG 5000 x 4000", PngClaiming(5000, 4000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto image = c.reduced ? DecodeImageReduced(c.bytes, 128, why) : DecodeImage(c.bytes, why);
        EXPECT_FALSE(image);
        EXPECT_NE(why.find("pixels"), std::string::npos) << why;
    }
    Texture texture(2, 2, std::vector<std::uint8_t>(16, 0));
    std::string why;
    EXPECT_FALSE(texture.LoadImage(PngClaiming(6000, 6000), &why));
    EXPECT_EQ(texture.width(), 2);
}

TEST(ImageLimits, DamagedOrForeignBytesAreRefusedWithAReason) {
    const std::string jpeg = GreyJpeg(64, 64);
    for (const std::string& bytes : {std::string(), std::string("not a picture"), jpeg.substr(0, 20)}) {
        std::string why;
        EXPECT_FALSE(DecodeJpegScaled(bytes, 2, why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_FALSE(DecodeJpegScaled(jpeg, 3, why));
    EXPECT_NE(why.find("1/3"), std::string::npos) << why;
}

// A picture whose header gives it no pixels (a damaged PNM header, found by fuzzing) is refused
// with a reason rather than handed on as an empty image.
TEST(ImageLimits, APictureWithoutPixelsIsRefusedWithAReason) {
    const std::string bytes("P6N\x89" "66663333333333333\xee?\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x14 \xe8\0\b\x02", 44);
    for (int wanted : {1, 9, 128}) {
        std::string why;
        EXPECT_FALSE(DecodeImageReduced(bytes, wanted, why)) << wanted;
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_FALSE(DecodeImage(bytes, why));
    EXPECT_FALSE(why.empty());
}
