/*
 * Checks when tweens and delayed calls run: their place within a frame, their clock, and how
 * delays, loops and zero durations map to frames. A frame is 1/60 s, so the tests turn seconds
 * into exact frame counts and stop one frame before or right on a boundary. Callbacks write their
 * names to `calls`, whose order shows start before update and update before complete. A tween
 * started in a component's Update steps in that same frame, while one started from a tween's
 * callback waits for the next.
 */
#include <cmath>

#include "TweenFixture.h"
#include "engine/Time.h"

using namespace engine;

namespace {
using Calls = std::vector<std::string>;

// Appends its per-frame calls to a list, to place the tween step inside the frame.
class FrameRecorder : public Component {
public:
    // The list is not owned and must outlive the component.
    explicit FrameRecorder(Calls* calls) : calls_(calls) {}
    void Update() override {
        calls_->push_back("Update");
        // Runs after "Update" is recorded, so whatever the hook causes comes later in the list.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { calls_->push_back("LateUpdate"); }
    std::function<void()> onUpdate;

private:
    Calls* calls_;
};
}  // namespace

class TweenTimingTest : public TweenFixture {};

TEST_F(TweenTimingTest, TweensStepAfterUpdateAndBeforeLateUpdateStartingInTheirFrame) {
    auto* go = Create("recorder");
    auto* rec = go->AddComponent<FrameRecorder>(&calls);
    float v = 0.0f;
    rec->onUpdate = [&] {
        // The check keeps it to one tween however many frames run, and 10 s keeps that tween from
        // finishing.
        if (!Tweens::IsTweening(go)) FloatTween(go, &v, 1.0f, 10.0f).OnUpdate(Note("tween"));
    };
    Step();
    EXPECT_EQ(calls, (Calls{"Update", "tween", "LateUpdate"}));
    EXPECT_GT(v, 0.0f);
}

struct TimeScaleCase {
    float scale;
    float scaledProgressAtHalfSecond;
    double scaledCallAt;
};

TEST_F(TweenTimingTest, ScaledTweensAndCallsFollowTheTimeScaleRealTimeOnesDoNot) {
    // At scale 0.5, half a real second is 0.25 s of scaled time and a 1 s call comes after 2 real
    // seconds. At scale 5, 2.5 scaled seconds have already finished the tween and the call comes
    // after 0.2.
    for (const auto& c : {TimeScaleCase{0.5f, 0.25f, 2.0}, TimeScaleCase{5.0f, 1.0f, 0.2}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        Tweens::KillAll();
        // The callbacks read the real-time clock directly, so each case needs it to start from
        // zero.
        Time::Reset();
        SetTimeScale(c.scale);
        auto* go = Create("t");
        float scaled = 0.0f;
        float real = 0.0f;
        FloatTween(go, &scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
        FloatTween(go, &real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
        // -1 makes a call that never ran fail the checks below.
        double scaledCall = -1.0;
        double realCall = -1.0;
        Tweens::DelayedCall(1.0f, [&] { scaledCall = Time::realtimeSinceStartup(); });
        Tweens::DelayedCall(
            1.0f, [&] { realCall = Time::realtimeSinceStartup(); }, true);

        StepSeconds(0.5);
        EXPECT_NEAR(scaled, c.scaledProgressAtHalfSecond, 1e-4f);
        EXPECT_NEAR(real, 0.5f, 1e-4f);
        StepSeconds(2.5);
        EXPECT_NEAR(scaledCall, c.scaledCallAt, 1e-6);
        EXPECT_NEAR(realCall, 1.0, 1e-6);
        EXPECT_EQ(scaled, 1.0f);
        EXPECT_EQ(real, 1.0f);
    }
}

TEST_F(TweenTimingTest, DelayPassesBeforeStartThenStartPrecedesTheFirstStep) {
    auto* go = Create("t");
    float v = 0.0f;
    FloatTween(go, &v, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnComplete(Note("complete"));
    Step(29);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(v, 0.0f);
    // The start value is read when the delay has passed, not when the tween was made.
    v = 5.0f;
    // Frame 30 lands exactly on the end of the delay. The tween starts and updates with no play
    // time used up yet, so it writes back its start value of 5.
    Step();
    ASSERT_EQ(calls, (Calls{"start", "update"}));
    EXPECT_NEAR(v, 5.0f, 1e-3f);
    StepSeconds(0.5);
    // Halfway from 5 to 10, which confirms that the tween did not start from 0.
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    StepSeconds(1.0);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
    // The last update comes before the completion, even though both happen in frame 90.
    EXPECT_EQ(calls.back(), "complete");
    // 30 steps for the second of play: frames 30 to 90.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 61);
}

struct LoopCase {
    int loops;
    LoopType type;
    float atOneAndAQuarter;
    float end;
};

TEST_F(TweenTimingTest, LoopsRestartOrAlternateAndAnEvenYoyoEndsWhereItStarted) {
    const LoopCase cases[] = {
        {2, LoopType::Yoyo, 7.5f, 0.0f},
        {3, LoopType::Yoyo, 7.5f, 10.0f},
        {2, LoopType::Restart, 2.5f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        calls.clear();
        auto* go = Create("t");
        float v = 0.0f;
        Tween t = FloatTween(go, &v, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStart(Note("start"))
                      .OnComplete(Note("complete"));
        // 75 frames are 1.25 s, a quarter into the second loop: a yoyo has come back from 10 to
        // 7.5, a restart has climbed from 0 to 2.5.
        Step(75);
        EXPECT_NEAR(v, c.atOneAndAQuarter, 1e-3f);
        // One frame short of the last loop's end.
        Step(c.loops * 60 - 76);
        EXPECT_TRUE(t.IsActive());
        // The start callback belongs to the whole tween, not to each loop, and no loop but the
        // last completes it.
        EXPECT_TRUE(calls == Calls{"start"});
        Step();
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(v, c.end);
        EXPECT_EQ(calls, (Calls{"start", "complete"}));
    }
}

TEST_F(TweenTimingTest, EndlessYoyoKeepsAlternating) {
    auto* go = Create("t");
    float v = 0.0f;
    Tween t = FloatTween(go, &v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Counting from 0, loop 40 is even and runs forward, so a quarter of it gives 2.5. One second
    // later loop 41 runs backward and gives 7.5.
    StepSeconds(40.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(v, 2.5f, 1e-2f);
    StepSeconds(1.0);
    EXPECT_NEAR(v, 7.5f, 1e-2f);
}

struct ZeroCase {
    float delay;
    int framesBefore;
};

TEST_F(TweenTimingTest, ZeroDurationCompletesOnItsFirstUpdateAfterTheDelay) {
    // A delay of 0.1 s takes 6 frames, so after 5 nothing has happened yet. Without a delay, the
    // first frame does it all.
    for (const auto& c : {ZeroCase{0.0f, 0}, ZeroCase{0.1f, 5}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        calls.clear();
        auto* go = Create("t");
        float v = 1.0f;
        Tween t = FloatTween(go, &v, 4.0f, 0.0f)
                      .SetDelay(c.delay)
                      .OnStart(Note("start"))
                      .OnUpdate(Note("update"))
                      .OnComplete(Note("complete"));
        Step(c.framesBefore);
        EXPECT_EQ(v, 1.0f);
        EXPECT_TRUE(t.IsActive());
        Step();
        EXPECT_EQ(v, 4.0f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(calls, (Calls{"start", "update", "complete"}));
    }
}

TEST_F(TweenTimingTest, ATweenStartedFromACallbackStepsFromTheNextFrame) {
    auto* go = Create("t");
    float up = 0.0f;
    float down = 0.0f;
    FloatTween(go, &up, 1.0f, 2.0f / 60.0f).OnComplete([&] {
        calls.push_back("up done");
        FloatTween(go, &down, 1.0f, 2.0f / 60.0f).OnUpdate(Note("down step")).OnComplete(Note("down done"));
    });
    // The first tween ends in frame 2. The one it starts must stay at 0 until frame 3 and, with
    // its own two frames, ends in frame 4.
    Step(2);
    EXPECT_EQ(calls, (Calls{"up done"}));
    EXPECT_EQ(down, 0.0f);
    Step(2);
    EXPECT_EQ(calls, (Calls{"up done", "down step", "down step", "down done"}));
    EXPECT_EQ(down, 1.0f);
}

TEST_F(TweenTimingTest, BadDurationsAndDelaysAreReportedAndTreatedAsZero) {
    auto* go = Create("t");
    float v = 0.0f;
    // NaN fails every ordered comparison, so a plain `delay < 0` check would let it through.
    Tween t = FloatTween(go, &v, 2.0f, -1.0f).SetDelay(std::nanf(""));
    EXPECT_TRUE(Logged(LogLevel::Warning, "duration -1"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Tweens: delay"));
    // With both values taken as zero, a single frame is enough to finish.
    Step();
    EXPECT_EQ(v, 2.0f);
    EXPECT_FALSE(t.IsActive());
}
