/*
 * Checks Base64 in both directions between byte vectors and padded text in the standard alphabet.
 * Decode returns an optional, which keeps rejected text apart from an empty result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/Base64.h"

using namespace world;

namespace {
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
}  // namespace

TEST(Base64, EncodesAndDecodesTheKnownVectors) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {Bytes("f"), "Zg=="},
        {Bytes("fo"), "Zm8="},
        {Bytes("foo"), "Zm9v"},
        {Bytes("foob"), "Zm9vYg=="},
        {Bytes("fooba"), "Zm9vYmE="},
        {Bytes("foobar"), "Zm9vYmFy"},
        // The two last letters of the alphabet.
        {{0xFB, 0xFF}, "+/8="},
        {{0xFF, 0xEF, 0xBE}, "/+++"},
        {{0x00}, "AA=="},
        {{0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F},
         "AAAAgD8AAAAAAAAAAAAAgD8="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        // Empty text is valid and yields an empty vector, so the optional must hold a value even
        // there.
        auto decoded = Base64::Decode(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
}

TEST(Base64, EveryByteValueSurvivesAtEveryPositionOfABlock) {
    // The lead shifts the 256 values by 0, 1 or 2 bytes, so each value lands in each slot of a
    // three-byte block. The total lengths of 256, 257 and 258 also cover two, one and no padding
    // characters.
    for (std::size_t lead = 0; lead < 3; ++lead) {
        std::vector<std::uint8_t> bytes(lead, 0x55);
        for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
        auto decoded = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RejectsTextThatIsNotPaddedStandardBase64) {
    // The entry with a NUL gives its length of 4 explicitly, since a string built from the bare
    // literal would stop after three characters.
    const std::vector<std::string> invalid = {
        "Zg",        // padding missing
        "Zg=",       // padding short
        "Zm9vY",     // length not a multiple of four
        "Z===",      // three padding characters
        "====",      // padding only
        "Zg==Zg==",  // padding before the end
        "Zm=v",      // padding inside a block
        "Zm9-",      // URL-safe alphabet
        "Zm9_",
        "Zm 9",  // whitespace
        "Zm9v\n",
        "Zm9v\r\n\r\n",
        "Zm9\x80",  // outside ASCII
        std::string("Zm9\0", 4),
        "not base64!",
    };
    for (const std::string& text : invalid) EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}
