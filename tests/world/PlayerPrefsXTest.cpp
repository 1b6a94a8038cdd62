/*
 * Checks how PlayerPrefsX keeps a colour as text in Prefs and reads it back. SetColor packs a type
 * code and four floats into bytes and stores them as Base64; GetColor undoes this and falls back
 * to transparent black when the value is absent or unusable. The fallback looks the same in both
 * cases, so the tests tell them apart by the error lines in logs.
 */
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Prefs.h"
#include "world/Base64.h"
#include "world/PlayerPrefsX.h"

using namespace world;

using engine::LogLevel;
using engine::Prefs;

namespace {
const char* const kKey = "LAST_COLOR_USED";
}  // namespace

using PlayerPrefsXTest = TestWorld;

TEST_F(PlayerPrefsXTest, RedIsStoredAsTheKnownText) {
    PlayerPrefsX::SetColor(kKey, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(Prefs::GetString(kKey), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(PlayerPrefsXTest, BytesAreTypeCodeThenRedGreenBlueAlphaLittleEndian) {
    PlayerPrefsX::SetColor(kKey, {0.25f, 0.5f, 2.0f, -1.0f});
    const std::string text = Prefs::GetString(kKey);
    // One type byte and four floats of four bytes make 17 bytes, which Base64 rounds up to six
    // blocks of four characters.
    EXPECT_EQ(text.size(), 24u);
    auto bytes = Base64::Decode(text);
    ASSERT_TRUE(bytes.has_value());
    const std::vector<std::uint8_t> expected = {0x00,                     // float array
                                                0x00, 0x00, 0x80, 0x3E,   // 0.25
                                                0x00, 0x00, 0x00, 0x3F,   // 0.5
                                                0x00, 0x00, 0x00, 0x40,   // 2
                                                0x00, 0x00, 0x80, 0xBF};  // -1
    EXPECT_EQ(*bytes, expected);
}

TEST_F(PlayerPrefsXTest, ColoursComeBackBitForBit) {
    const std::vector<glm::vec4> colours = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.1f, 0.2f, 0.3f, 0.4f},
        {1.0f / 3.0f, 0.999f, 1e-30f, 1.0f},
        {-0.0f, 123456.78f, -2.5f, 1.0f},
    };
    for (const glm::vec4& c : colours) {
        PlayerPrefsX::SetColor(kKey, c);
        glm::vec4 back = PlayerPrefsX::GetColor(kKey);
        // The bits are compared because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
        // comparison.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back[i]), std::bit_cast<std::uint32_t>(c[i])) << i;
    }
    EXPECT_TRUE(logs.empty());
}

TEST_F(PlayerPrefsXTest, AnAbsentKeyReadsAsTransparentBlackWithoutALogLine) {
    // A key that was never set is a normal state and stays silent, unlike a stored empty text,
    // which is reported as corrupt.
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), glm::vec4(0.0f));
    EXPECT_TRUE(logs.empty());
}

TEST_F(PlayerPrefsXTest, CorruptValuesGiveTheErrorLineAndTransparentBlack) {
    const std::string corrupt = "Corrupt preference file for LAST_COLOR_USED";
    struct Case {
        const char* what;
        std::string stored;
        std::string error;
    };
    // The length must fit as well as the encoding: a type code alone or three floats are corrupt.
    // The last case has the full length but another type code, and gets its own message.
    const std::vector<Case> cases = {
        {"empty text", "", corrupt},
        {"not Base64", "not base64!", corrupt},
        {"unpadded", "AAAAgD8AAAAAAAAAAAAAgD8", corrupt},
        {"trailing newline", "AAAAgD8AAAAAAAAAAAAAgD8=\n", corrupt},
        {"8 bytes", "AAAAgD8AAAA=", corrupt},
        {"type code only", "AA==", corrupt},
        {"three floats", "AAAAgD8AAAAAAAAAAA==", corrupt},
        {"colour type code", "BwAAgD8AAAAAAAAAAAAAgD8=", "LAST_COLOR_USED is not a Float array"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the single line expected below belongs to this value.
        logs.clear();
        Prefs::SetString(kKey, c.stored);
        EXPECT_EQ(PlayerPrefsX::GetColor(kKey), glm::vec4(0.0f)) << c.what;
        ASSERT_EQ(logs.size(), 1u) << c.what;
        EXPECT_EQ(logs[0].first, LogLevel::Error) << c.what;
        EXPECT_EQ(logs[0].second, c.error) << c.what;
    }
}

TEST_F(PlayerPrefsXTest, AValueOfAnotherKindIsCorruptToo) {
    Prefs::SetInt(kKey, 7);
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), glm::vec4(0.0f));
    EXPECT_TRUE(Logged(LogLevel::Error, "Corrupt preference file for LAST_COLOR_USED"));
}

TEST_F(PlayerPrefsXTest, ALongerFloatArrayGivesItsFirstFourElements) {
    // These 28 characters without padding hold 21 bytes: the type code and five floats. The fifth
    // is ignored without an error.
    Prefs::SetString(kKey, "AAAAgD4AAAA/AABAPwAAgD8AABBB");
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_TRUE(logs.empty());
}
