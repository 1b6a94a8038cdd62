#include <cmath>
#include <limits>

#include "TestWorld.h"
#include "engine/Platform.h"

namespace {
// A platform without window or sound card that counts the frames it shows; its window is
// closed at frame 1000, so a run that ignored its limits still ends.
class CountingPlatform : public engine::Platform {
public:
    bool Poll() override { return shown < 1000; }
    double NextFrameDelta() override { return 1.0 / 60.0; }
    void Present() override { ++shown; }
    bool headless() const override { return true; }
    long long shown = 0;
};
}  // namespace

using RunnerLimitsTest = TestWorld;

TEST_F(RunnerLimitsTest, SecondsBecomeWholeFramesOrNoneWhenTheyGiveNoFrameOrOverflow) {
    struct Case {
        double seconds;
        long long frames;
    };
    const double huge = std::numeric_limits<double>::max();
    const Case cases[] = {
        {3.0, 180}, {0.01, 1}, {1.0 / 120.0, 1}, {0.005, 0}, {1e-300, 0},       {0.0, 0},
        {-1.0, 0},  {2e17, 0}, {1e308, 0},       {huge, 0},  {std::nan(""), 0}, {1e15, 60'000'000'000'000'000LL},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Runner::FramesOfSeconds(c.seconds), c.frames) << c.seconds;
}

// A frame limit holds whatever the seconds limit beside it, and the nearer of the two ends the run.
TEST_F(RunnerLimitsTest, TheFrameLimitHoldsBesideAnySecondsLimit) {
    struct Case {
        long long frames;
        double seconds;
        long long ran;
    };
    const Case cases[] = {{30, 1e308, 30}, {30, 2e17, 30}, {30, 1e-300, 30},
                          {30, 100.0, 30}, {0, 0.25, 15},  {40, 0.25, 15}};
    for (const Case& c : cases) {
        CountingPlatform platform;
        engine::Runner::Limits limits;
        limits.frames = c.frames;
        limits.seconds = c.seconds;
        EXPECT_EQ(engine::Runner::Run(platform, limits), c.ran) << c.frames << " frames, " << c.seconds << " s";
        EXPECT_EQ(platform.shown, c.ran);
    }
}
