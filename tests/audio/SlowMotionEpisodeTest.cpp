#include <algorithm>
#include <cmath>
#include <vector>

#include "SlowMotionFixture.h"

using namespace engine;

namespace {
constexpr double kEpisodeSeconds = 22.0;
}  // namespace

class SlowMotionEpisodeTest : public SlowMotionTest {
protected:
    // A full meter whose episode has just begun; returns the real time it began at.
    double StartEpisode() {
        MakeMeter();
        Step(1);
        FillAll();
        meter->DoMotionBlur();
        return Time::realtimeSinceStartup();
    }
};

TEST_F(SlowMotionEpisodeTest, TenQuickPointsStartSlowMotionOnceTheTenthImageIsFull) {
    MakeMeter();
    Step(1);
    double tenthFull = -1.0;
    for (int point = 0; point < 10; ++point) {
        CollectPoint();
        for (int frame = 0; frame < 30; ++frame) {
            Step(1);
            if (tenthFull < 0 && Fill(9) == 1.0f) tenthFull = Time::realtimeSinceStartup();
        }
        if (point < 9) {
            EXPECT_TRUE(events.blurs.empty()) << "after point " << point + 1;
        }
    }
    ASSERT_GE(tenthFull, 0.0);
    ASSERT_FALSE(events.blurs.empty());
    EXPECT_EQ(events.blurs[0].f, 0.0f);
    EXPECT_TRUE(events.blurs[0].enabled);
    EXPECT_EQ(meter->comboCount(), 10);
    // The episode's first step follows the tenth image's last fill step within two frames.
    EXPECT_GE(events.blurs[0].realTime, tenthFull);
    EXPECT_LE(events.blurs[0].realTime - tenthFull, 2 * kFrame + 1e-9);
    EXPECT_LT(Time::timeScale(), 1.0f);

    // An eleventh point during slow motion feeds nothing and the episode keeps its course.
    const size_t combosBefore = events.comboCounts.size();
    CollectPoint();
    EXPECT_EQ(events.comboCounts.size(), combosBefore);
    StepSeconds(5.0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Fill(i), 1.0f) << "image " << i;
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(SlowMotionEpisodeTest, EpisodeLastsTwentyTwoSecondsOfRealTime) {
    const double start = StartEpisode();
    auto at = [&](double seconds) { StepSeconds(start + seconds - Time::realtimeSinceStartup()); };
    at(1.0);
    EXPECT_GT(Time::timeScale(), 0.5f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    at(2.1);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    at(11.9);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Fill(i), 1.0f) << "image " << i << " before the ascent";
    // The ascent starts after the hold; the last image drains at once, the first 9 s later.
    at(12.5);
    EXPECT_GT(Time::timeScale(), 0.5f);
    EXPECT_LT(Fill(9), 1.0f);
    EXPECT_EQ(Fill(8), 1.0f);
    at(20.9);
    EXPECT_EQ(Fill(0), 1.0f);
    EXPECT_GT(Fill(1), 0.0f);
    EXPECT_EQ(Fill(2), 0.0f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    at(kEpisodeSeconds + 0.1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Fill(i), 0.0f) << "image " << i << " after the episode";

    ASSERT_FALSE(events.blurs.empty());
    const ComboEvents::Blur& last = events.blurs.back();
    EXPECT_FALSE(last.enabled);
    EXPECT_FLOAT_EQ(last.f, 0.3f);
    EXPECT_NEAR(last.realTime - start, kEpisodeSeconds, 2 * kFrame);
    EXPECT_EQ(std::count_if(events.blurs.begin(), events.blurs.end(), [](const auto& b) { return !b.enabled; }), 1);
}

TEST_F(SlowMotionEpisodeTest, EveryBlurStepIsRaisedBeforeItsTimeScaleIsSet) {
    StartEpisode();
    StepSeconds(kEpisodeSeconds + 0.5);
    ASSERT_GT(events.blurs.size(), 100u);
    // Blur amounts run from 0 to 0.7 as the time scale runs from 1 to 0.5: scale = 1 - blur / 1.4.
    auto scaleOf = [](const ComboEvents::Blur& b) { return 1.0f - b.f / 1.4f; };
    float largest = 0.0f;
    int changes = 0;
    for (size_t k = 1; k + 1 < events.blurs.size(); ++k) {
        const auto& previous = events.blurs[k - 1];
        const auto& current = events.blurs[k];
        ASSERT_TRUE(current.enabled);
        EXPECT_NEAR(current.timeScale, scaleOf(previous), 1e-5f) << "blur step " << k;
        if (std::abs(scaleOf(current) - scaleOf(previous)) > 1e-4f) ++changes;
        largest = std::max(largest, current.f);
    }
    EXPECT_GT(changes, 50);
    EXPECT_NEAR(largest, 0.7f, 1e-5f);
    // The last step of the ascent has set exactly 1 by the time the blur is switched off.
    EXPECT_EQ(events.blurs.back().timeScale, 1.0f);
    EXPECT_FALSE(events.blurs.back().enabled);
}

TEST_F(SlowMotionEpisodeTest, OnlyStartsAtNormalSpeed) {
    MakeMeter();
    Step(1);
    FillAll();
    SetTimeScale(0.7f);
    events.comboCounts.clear();
    meter->DoMotionBlur();
    EXPECT_EQ(events.comboCounts.size(), 1u);
    StepSeconds(3.0);
    EXPECT_TRUE(events.blurs.empty());
    EXPECT_EQ(Time::timeScale(), 0.7f);
}

TEST_F(SlowMotionEpisodeTest, DeactivationStopsTheEpisodeWhereItIsAndStopsListening) {
    struct Case {
        double deactivateAt;
    } cases[] = {{1.0}, {5.0}, {15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "deactivated at " << c.deactivateAt << " s");
        World::Get().Clear();
        Time::Reset();
        events.blurs.clear();
        StartEpisode();
        StepSeconds(c.deactivateAt);
        meter->gameObject()->SetActive(false);
        const float held = Time::timeScale();
        const size_t blursBefore = events.blurs.size();
        StepSeconds(kEpisodeSeconds);
        EXPECT_EQ(Time::timeScale(), held);
        EXPECT_EQ(events.blurs.size(), blursBefore);
        // No longer listening: a point at normal speed changes nothing.
        SetTimeScale(1.0f);
        std::vector<float> fills;
        for (int i = 0; i < 10; ++i) fills.push_back(Fill(i));
        CollectPoint();
        Step(30);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Fill(i), fills[static_cast<size_t>(i)]) << "image " << i;
    }
}
