/*
 * Checks the conversions between RGBA and hue, saturation and lightness in both directions. Tables
 * of known colours come first, then round trips from each side, then the one-channel helper GetRGB
 * and the random colour generator. Channels are mostly compared within a small tolerance, and the
 * round trip that starts from a hue compares it as an angle. Tests that draw random values seed
 * the generator first, so a failing sample can be reproduced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Utils.h"
#include "world/TUNNELColor.h"
#include "world/UtilsColor.h"

using namespace world;

namespace {
constexpr float kThird = 1.0f / 3.0f;
// An absolute difference, not a relative one, so it is equally strict for dark and bright
// channels.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, const std::string& what,
                float tolerance = kTolerance) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}

// Compares the hue as a plain number: 0.99999994 against 0 fails here. Use ExpectSameColour where
// the hue may land on the other side of the wrap.
void ExpectNear(const TUNNELColor& actual, const TUNNELColor& expected, const std::string& what) {
    ExpectNear(glm::vec4(actual.h, actual.s, actual.l, actual.a),
               glm::vec4(expected.h, expected.s, expected.l, expected.a), what);
}

// Hue is an angle: 0.99999994 and 0 are neighbours (the blue channel's rounding at hue 0 lands
// there), but it always comes back in [0, 1).
void ExpectSameColour(const TUNNELColor& actual, const TUNNELColor& expected, const std::string& what) {
    EXPECT_GE(actual.h, 0.0f) << what;
    EXPECT_LT(actual.h, 1.0f) << what;
    // The shorter way round the circle counts: hues 0.99 and 0.01 differ by 0.98 as numbers, but
    // min(0.98, 0.02) gives 0.02.
    float turn = std::fabs(actual.h - expected.h);
    EXPECT_NEAR(std::min(turn, 1.0f - turn), 0.0f, kTolerance) << what << " hue " << actual.h;
    // The hue is zeroed on both sides because it has just been checked as an angle; compared again
    // as a number it would fail at the wrap.
    ExpectNear(glm::vec4(0.0f, actual.s, actual.l, actual.a), glm::vec4(0.0f, expected.s, expected.l, expected.a),
               what);
}

std::string Text(const TUNNELColor& c) {
    return "hsl(" + std::to_string(c.h) + ", " + std::to_string(c.s) + ", " + std::to_string(c.l) + ", " +
           std::to_string(c.a) + ")";
}
}  // namespace

// The brightest and darkest channels are v2 and 2l - v2. Dark red: 0.25 × 1.5 = 0.375 and 0.5 -
// 0.375 = 0.125. With lightness clamped to 0.999, v2 is 1 and the other end 1.998 - 1 = 0.998.
TEST(ColorConversion, ToColorGivesTheKnownColours) {
    struct Case {
        TUNNELColor hsl;
        glm::vec4 rgba;
    };
    const std::vector<Case> cases = {
        {{0.0f, 1.0f, 0.5f, 1.0f}, {1, 0, 0, 1}},
        {{kThird, 1.0f, 0.5f, 1.0f}, {0, 1, 0, 1}},
        {{2.0f * kThird, 1.0f, 0.5f, 1.0f}, {0, 0, 1, 1}},
        {{1.0f / 6.0f, 1.0f, 0.5f, 0.5f}, {1, 1, 0, 0.5f}},
        {{0.5f, 1.0f, 0.5f, 1.0f}, {0, 1, 1, 1}},
        {{5.0f / 6.0f, 1.0f, 0.5f, 1.0f}, {1, 0, 1, 1}},
        // Dark red: l < 0.5 takes v2 = l (1 + s).
        {{0.0f, 0.5f, 0.25f, 1.0f}, {0.375f, 0.125f, 0.125f, 1}},
        // Light red: l >= 0.5 takes v2 = l + s - l s.
        {{0.0f, 1.0f, 0.75f, 1.0f}, {1, 0.5f, 0.5f, 1}},
        // Lightness outside [0, 1] is clamped to 0.001 and 0.999 when there is saturation.
        {{0.0f, 1.0f, 1.5f, 1.0f}, {1, 0.998f, 0.998f, 1}},
        {{0.0f, 1.0f, -0.2f, 1.0f}, {0.002f, 0, 0, 1}},
        // Without saturation the lightness is taken as is, clamp or not.
        {{0.7f, 0.0f, 1.2f, 0.25f}, {1.2f, 1.2f, 1.2f, 0.25f}},
        {{0.2f, 0.0f, -0.5f, 1.0f}, {-0.5f, -0.5f, -0.5f, 1}},
        {{0.2f, 0.0f, 0.4f, 1.0f}, {0.4f, 0.4f, 0.4f, 1}},
    };
    for (const Case& c : cases) ExpectNear(world::Utils::ToColor(c.hsl), c.rgba, Text(c.hsl));
}

// Greys, black and white have no spread between their channels, so hue and saturation must come
// out as 0 instead of a division by zero. For magenta, red's formula gives (0 - 1) / 1 = -1, plus
// 6 is 5, and a sixth of that is 5/6.
TEST(ColorConversion, FromColorGivesTheKnownHueSaturationAndLightness) {
    struct Case {
        glm::vec4 rgba;
        TUNNELColor hsl;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0, 1}, {0.0f, 1.0f, 0.5f, 1.0f}},
        {{0, 1, 0, 1}, {kThird, 1.0f, 0.5f, 1.0f}},
        {{0, 0, 1, 0.5f}, {2.0f * kThird, 1.0f, 0.5f, 0.5f}},
        // Red and blue tie for the maximum: red's formula applies, wrapped past 0 by 6.
        {{1, 0, 1, 1}, {5.0f / 6.0f, 1.0f, 0.5f, 1.0f}},
        {{1, 0.5f, 0.5f, 1}, {0.0f, 1.0f, 0.75f, 1.0f}},
        {{0.375f, 0.125f, 0.125f, 1}, {0.0f, 0.5f, 0.25f, 1.0f}},
        {{0.5f, 0.5f, 0.5f, 0.3f}, {0.0f, 0.0f, 0.5f, 0.3f}},
        {{1, 1, 1, 1}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {{0, 0, 0, 0}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ExpectNear(world::Utils::FromColor(c.rgba), c.hsl, Text(c.hsl));
        // The constructor taking an RGBA colour must agree with FromColor, so the same rows go
        // through both.
        ExpectNear(TUNNELColor(c.rgba), c.hsl, "constructor " + Text(c.hsl));
    }
}

// Saturation stays above 0 and lightness strictly between 0 and 1, because greys, black and white
// lose their hue in RGB and could not return it. The lightness values lie on both sides of 0.5 to
// reach both formulas for v2.
TEST(ColorConversion, HueSaturationLightnessSurvivesTheRoundTrip) {
    for (float h : {0.0f, 0.05f, 0.16f, 0.2f, 0.4f, 0.55f, 0.7f, 0.9f, 0.99f}) {
        for (float s : {0.3f, 0.35f, 0.6f, 1.0f}) {
            for (float l : {0.2f, 0.45f, 0.5f, 0.59f, 0.8f}) {
                TUNNELColor hsl(h, s, l, 0.75f);
                ExpectSameColour(world::Utils::FromColor(world::Utils::ToColor(hsl)), hsl, Text(hsl));
            }
        }
    }
}

// This direction needs no angular comparison: a hue just below 1 and a hue of 0 both turn back
// into practically the same red.
TEST(ColorConversion, RgbSurvivesTheRoundTrip) {
    base::Utils::SetSeed(7);
    for (int i = 0; i < 500; ++i) {
        glm::vec4 rgba(base::Utils::RandomValue(), base::Utils::RandomValue(), base::Utils::RandomValue(),
                       base::Utils::RandomValue());
        ExpectNear(world::Utils::ToColor(world::Utils::FromColor(rgba)), rgba, "sample " + std::to_string(i));
    }
}

TEST(ColorConversion, GetRgbWrapsTheHueAndFollowsItsFourSegments) {
    struct Case {
        float h;
        float expected;
    };
    // v1 = 0.2, v2 = 0.8: rising, flat top, falling, flat bottom.
    const std::vector<Case> cases = {
        {0.0f, 0.2f},  {0.1f, 0.56f},   {1.0f / 6.0f + 0.01f, 0.8f},
        {0.4f, 0.8f},  {0.55f, 0.62f},  {0.6f, 0.44f},
        {0.7f, 0.2f},  {1.0f, 0.2f},    {-0.9f, 0.56f},
        {1.1f, 0.56f}, {-0.45f, 0.62f}, {1.55f, 0.62f},
    };
    for (const Case& c : cases) EXPECT_NEAR(world::Utils::GetRGB(0.2f, 0.8f, c.h), c.expected, kTolerance) << c.h;
}

// The limits are widened by the tolerance because saturation and lightness are recovered from RGB
// with rounding. Alpha is compared exactly.
TEST(ColorConversion, RandomColoursAreOpaqueWithModerateSaturationAndLightness) {
    base::Utils::SetSeed(99);
    for (int i = 0; i < 1000; ++i) {
        TUNNELColor hsl = world::Utils::FromColor(world::Utils::GetRandomColor());
        EXPECT_EQ(hsl.a, 1.0f);
        EXPECT_GE(hsl.s, 0.3f - kTolerance);
        EXPECT_LT(hsl.s, 0.4f + kTolerance);
        EXPECT_GE(hsl.l, 0.45f - kTolerance);
        EXPECT_LT(hsl.l, 0.6f + kTolerance);
    }
}

// The order of the draws decides which colour a seed yields, so changing it would change every
// seeded sequence that includes a colour. Separate locals keep that order fixed, as arguments of
// one call could be evaluated in any order.
TEST(ColorConversion, RandomColoursDrawHueThenSaturationThenLightness) {
    base::Utils::SetSeed(5);
    float h = base::Utils::RandomValue();
    float s = base::Utils::RandomRange(0.3f, 0.4f);
    float l = base::Utils::RandomRange(0.45f, 0.6f);
    base::Utils::SetSeed(5);
    EXPECT_EQ(world::Utils::GetRandomColor(), world::Utils::ToColor(TUNNELColor(h, s, l, 1.0f)));
}
