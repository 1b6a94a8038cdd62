#include "SlowMotionFixture.h"
#include "base/RunTimeScale.h"

using namespace base;
using namespace engine;

// Slow motion and pausing share no state: pausing never writes the scale, and slow motion never
// pauses or resumes.
class SlowMotionAndPauseTest : public SlowMotionTest {
protected:
    void StartEpisode() {
        MakeMeter();
        Step(1);
        FillAll();
        meter->DoMotionBlur();
    }
};

TEST_F(SlowMotionAndPauseTest, PauseDuringSlowMotionHoldsItsScaleAndResumingCarriesTheEpisodeOn) {
    StartEpisode();
    StepSeconds(1.0);
    const float during = Time::timeScale();
    ASSERT_LT(during, 1.0f);
    ASSERT_EQ(RunTimeScale::holder(), RunTimeScale::Holder::slowMotion);
    const float blur = events.blurs.back().f;

    Time::SetPaused(true);
    // Thirty seconds of frames: the real-time clock stands still, so they are counted.
    Step(30 * 60);
    EXPECT_EQ(Time::timeScale(), during);
    EXPECT_EQ(events.blurs.back().f, blur) << "a paused episode does not move on";
    EXPECT_TRUE(Time::paused());

    Time::SetPaused(false);
    StepSeconds(25.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(events.blurs.back().enabled);
    EXPECT_EQ(RunTimeScale::holder(), RunTimeScale::Holder::none);
    EXPECT_FALSE(Time::paused());
}

namespace {
// Asks for a pause in every frame's Update, after the frame's clocks have moved, and takes it
// back after the tweens unless slow motion ended in that frame: the episode's end then comes in
// the very frame the game pauses.
class PauseAtTheEnd : public Component {
public:
    explicit PauseAtTheEnd(ComboEvents* events) : events_(events) {}
    void Update() override {
        if (!done) Time::SetPaused(true);
    }
    void LateUpdate() override {
        if (done) return;
        done = !events_->blurs.empty() && !events_->blurs.back().enabled;
        if (!done) Time::SetPaused(false);
    }
    bool done = false;

private:
    ComboEvents* events_;
};
}  // namespace

TEST_F(SlowMotionAndPauseTest, SlowMotionEndingInTheFrameThatPausesLeavesThePauseAndTakesEffectOnResume) {
    StartEpisode();
    auto* pauser = Create("Pauser")->AddComponent<PauseAtTheEnd>(&events);
    ASSERT_TRUE(StepUntil([&] { return pauser->done; }, 60 * 30));
    EXPECT_TRUE(Time::paused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RunTimeScale::holder(), RunTimeScale::Holder::none);
    const double before = Time::timeExact();
    Step(10);
    EXPECT_EQ(Time::timeExact(), before) << "still paused";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    Time::SetPaused(false);
    Step(1);
    EXPECT_NEAR(Time::timeExact() - before, kFrame, 1e-6) << "normal speed after the resume";
}

TEST_F(SlowMotionAndPauseTest, IntroFastForwardIsRefusedWhileSlowMotionHoldsTheScale) {
    StartEpisode();
    StepSeconds(1.0);
    const float during = Time::timeScale();
    RunTimeScale::FastForwardIntro();
    RunTimeScale::EndIntro();
    EXPECT_EQ(Time::timeScale(), during);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Time scale: the intro's fast-forward refused while slow motion holds it"));

    // A new session takes the scale back whoever holds it.
    RunTimeScale::StartSession();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RunTimeScale::holder(), RunTimeScale::Holder::none);
}

TEST_F(SlowMotionAndPauseTest, SlowMotionIsRefusedWhileTheIntroIsFastForwarded) {
    RunTimeScale::FastForwardIntro();
    RunTimeScale::SlowMotion(0.5f);
    RunTimeScale::EndSlowMotion();
    EXPECT_EQ(Time::timeScale(), RunTimeScale::kIntroFastForward);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Time scale: slow motion refused while the intro's fast-forward holds it"));
    RunTimeScale::EndIntro();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
