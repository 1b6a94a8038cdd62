/*
 * Checks the easing curves by sampling Evaluate at known points, at and beyond both ends, and
 * densely along the two Back curves. The names are checked by a round trip through EaseName and
 * EaseFromName.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// The end point and name tests loop over this list, so a curve left out of it is skipped by both.
constexpr Ease kAll[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                         Ease::InCubic,  Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
                         Ease::OutQuart, Ease::InOutQuart, Ease::InBack,     Ease::OutBack};
}  // namespace

TEST(TweenEase, CurvesMatchKnownValues) {
    // Worked by hand: OutQuad at 0.2 is 1 - 0.8² = 0.36, and InOutQuart at 0.25 is 8 × 0.25⁴ =
    // 0.03125. OutBack mirrors InBack, so their values at 0.5 add up to 1.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.2f, 0.36f},        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InOutQuart, 0.75f, 0.96875f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutQuad, 0.5f, 0.5f},       {Ease::InOutQuart, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAll) {
        // Compared exactly, without a tolerance, so that rounding cannot leave an eased value just
        // short of its start or end.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e);
    }
}

TEST(TweenEase, BackCurvesOvershootByTenPercent) {
    float lowest = 1.0f;
    float highest = 0.0f;
    // The curves are flat around their extremes, so steps of 0.001 come well within the tolerance
    // of the true peak.
    for (int i = 0; i <= 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
    EXPECT_NEAR(highest, 1.1f, 1e-3f);
}

TEST(TweenEase, NamesRoundTripAndUnknownNamesAreRejected) {
    for (Ease e : kAll) {
        auto parsed = EaseFromName(EaseName(e));
        // Stops the test here, since reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(parsed.has_value()) << EaseName(e);
        EXPECT_EQ(*parsed, e);
    }
    EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
    // Names match by exact case.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}
