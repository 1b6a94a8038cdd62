/*
 * Checks how tweens and delayed calls end early: through a handle, by target, all at once, or
 * because of a destroyed target, a throwing callback or a cleared world. The tests start tweens on
 * plain floats or transforms, advance the world in frames of 1/60 s, and compare values, step
 * counts and the `calls` list that callbacks append to. Tweens step in the order they were
 * started, so creation order decides which ones have already moved when a callback kills the
 * others. Callbacks hold references to locals of the test, so those locals must outlive every
 * step.
 */
#include <stdexcept>

#include "TweenFixture.h"

using namespace engine;

namespace {
using Calls = std::vector<std::string>;
}

class TweenKillTest : public TweenFixture {
protected:
    /// A long linear float tween that counts its steps.
    Tween Counted(Object* target, float* value, int* steps) {
        // At 1 unit per second for 100 s, a counted tween does not finish by itself within these
        // tests, so a count that stops growing means a kill.
        return FloatTween(target, value, 100.0f, 100.0f).SetEase(Ease::Linear).OnUpdate([steps] { ++*steps; });
    }
};

TEST_F(TweenKillTest, KillAllFromACompletionLeavesTheRestUnsteppedAndUncompleted) {
    auto* go = Create("t");
    float a = 0.0f, b = 0.0f, c = 0.0f, k = 0.0f, n = 0.0f;
    int stepsA = 0, stepsB = 0, stepsC = 0, stepsN = 0;
    Counted(go, &a, &stepsA).OnComplete(Note("a complete"));
    FloatTween(go, &k, 1.0f, 3.0f / 60.0f).OnComplete([&] {
        calls.push_back("k complete");
        // k is already completing and no longer counts, so the three are a, b and c.
        EXPECT_EQ(Tweens::KillAll(), 3);
        // n starts after the kill but inside the same pass, so it survives and takes its first
        // step in frame 4.
        Counted(go, &n, &stepsN);
    });
    Counted(go, &b, &stepsB).OnComplete(Note("b complete"));
    Counted(go, &c, &stepsC).OnComplete(Note("c complete"));
    Step(3);
    // a stepped before the kill in frame 3; b and c were still waiting for their step.
    EXPECT_EQ(stepsA, 3);
    EXPECT_EQ(stepsB, 2);
    EXPECT_EQ(stepsC, 2);
    EXPECT_EQ(stepsN, 0);
    float frozenB = b;
    Step(5);
    EXPECT_EQ(stepsA, 3);
    EXPECT_EQ(stepsB, 2);
    EXPECT_EQ(stepsC, 2);
    EXPECT_EQ(stepsN, 5);
    EXPECT_EQ(b, frozenB);
    EXPECT_EQ(calls, (Calls{"k complete"}));
    EXPECT_EQ(Tweens::activeCount(), 1u);
}

TEST_F(TweenKillTest, CallbacksThatKillOrStartTweensLeaveEverySurvivorSteppingOncePerFrame) {
    auto* go = Create("t");
    float v[6] = {};
    int steps[6] = {};
    Tween t[6];
    for (int i = 0; i < 5; ++i) t[i] = Counted(go, &v[i], &steps[i]);
    // On its second step, tween 1 kills a later tween and itself, and starts a new one.
    t[1].OnUpdate([&] {
        // This callback replaces the one set by `Counted`, so it has to count the step itself.
        if (++steps[1] < 2) return;
        t[3].Kill();
        t[1].Kill();
        t[5] = Counted(go, &v[5], &steps[5]);
    });
    Step(2);
    // In frame 2, tween 1 kills tween 3 before its turn, so 3 stays at one step while 2 and 4
    // still get theirs. Tween 5 waits for frame 3.
    EXPECT_EQ((std::vector<int>(steps, steps + 6)), (std::vector<int>{2, 2, 2, 1, 2, 0}));
    Step();
    EXPECT_EQ((std::vector<int>(steps, steps + 6)), (std::vector<int>{3, 2, 3, 1, 3, 1}));
    EXPECT_FALSE(t[1].IsActive());
    EXPECT_FALSE(t[3].IsActive());
    // Tweens 0, 2, 4 and the new 5 remain.
    EXPECT_EQ(Tweens::activeCount(), 4u);
}

TEST_F(TweenKillTest, KillByTargetStopsOnlyThatTargetsTweensAndCalls) {
    auto* a = Create("a")->transform();
    auto* b = Create("b")->transform();
    Tweens::DOMoveX(a, 10.0f, 1.0f);
    Tweens::DOScale(a, 2.0f, 1.0f).OnComplete(Note("a scaled"));
    Tweens::DelayedCall(a, 0.5f, Note("a called"));
    Tweens::DOMoveX(b, 10.0f, 1.0f).OnComplete(Note("b moved"));
    Step(6);
    EXPECT_TRUE(Tweens::IsTweening(a));
    float frozen = a->position().x;
    glm::vec3 frozenScale = a->localScale();
    // Counts the move, the scale and the delayed call, which at 0.1 s is still waiting for its 0.5
    // s.
    EXPECT_EQ(Tweens::Kill(a), 3);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    StepSeconds(2.0);
    EXPECT_EQ(a->position().x, frozen);
    EXPECT_EQ(a->localScale(), frozenScale);
    EXPECT_EQ(b->position().x, 10.0f);
    EXPECT_EQ(calls, (Calls{"b moved"}));
    EXPECT_FALSE(Tweens::IsTweening(b));
}

TEST_F(TweenKillTest, ADelayedTweenCountsAsTweeningItsTarget) {
    auto* a = Create("a")->transform();
    Tweens::DOMoveX(a, 1.0f, 0.1f).SetDelay(1.0f);
    Step();
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_FALSE(Tweens::IsTweening(nullptr));
}

TEST_F(TweenKillTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    auto* go = Create("t");
    float v = 0.0f, w = 0.0f;
    Tween old = FloatTween(go, &v, 1.0f, 1.0f / 60.0f);
    Step(2);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = FloatTween(go, &w, 1.0f, 1.0f).SetEase(Ease::Linear);
    old.Kill();
    old.Kill(true);
    old.SetDelay(5.0f).SetEase(Ease::InQuad).OnComplete(Note("stale"));
    EXPECT_TRUE(fresh.IsActive());
    Step(30);
    // Linear progress after 30 of 60 frames is 0.5. Had the stale calls reached this tween, InQuad
    // would give 0.25 and the 5 s delay would leave 0.
    EXPECT_NEAR(w, 0.5f, 1e-4f);
    Tween().Kill();
    EXPECT_FALSE(Tween().IsActive());
    // The fresh tween finishes here, so a completion callback set through the old handle would
    // show up in `calls`.
    StepSeconds(1.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenKillTest, KillWithCompleteJumpsToTheEndAndRunsTheCallbacksOnce) {
    auto* go = Create("t");
    float v = 0.0f;
    Tween t = FloatTween(go, &v, 8.0f, 1.0f)
                  .SetDelay(1.0f)
                  .SetLoops(2, LoopType::Restart)
                  .OnStart(Note("start"))
                  .OnUpdate(Note("update"))
                  .OnComplete([&] {
                      calls.push_back("complete");
                      // Completing again from inside the completion must do nothing, or this
                      // callback would call itself without end.
                      t.Kill(true);
                  });
    Step();
    // After one frame the tween is still in its delay, so this kill has to run the start and
    // update callbacks as well, and skip both loops to reach the end value.
    t.Kill(true);
    EXPECT_EQ(v, 8.0f);
    EXPECT_EQ(calls, (Calls{"start", "update", "complete"}));
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenKillTest, ADestroyedTargetKillsItsTweensAndADeactivatedOneDoesNot) {
    auto* gone = Create("gone");
    auto* asleep = Create("asleep");
    float v = 0.0f;
    Tween onGone = Tweens::DOMoveX(gone->transform(), 5.0f, 1.0f).OnComplete(Note("gone moved"));
    // The target here is the transform component, not the game object, and the tween must still
    // end with the object.
    Tween onComponent = FloatTween(gone->transform(), &v, 1.0f, 1.0f).OnComplete(Note("gone value"));
    Tweens::DOMoveX(asleep->transform(), 5.0f, 1.0f).OnComplete(Note("asleep moved"));
    Step(3);
    asleep->SetActive(false);
    Destroy(gone);
    StepSeconds(2.0);
    EXPECT_FALSE(onGone.IsActive());
    EXPECT_FALSE(onComponent.IsActive());
    EXPECT_EQ(asleep->transform()->position().x, 5.0f);
    EXPECT_EQ(calls, (Calls{"asleep moved"}));
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(TweenKillTest, AThrowingCallbackKillsOnlyItsOwnTween) {
    auto* go = Create("t");
    float v = 0.0f, w = 0.0f;
    Tween bad = FloatTween(go, &v, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    // Started after the throwing tween, this one steps later in the same pass, so it shows that
    // the exception does not cut the pass short.
    FloatTween(go, &w, 1.0f, 0.5f).OnComplete(Note("good"));
    StepSeconds(1.0);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(Logged(LogLevel::Error, "boom"));
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(calls, (Calls{"good"}));
}

TEST_F(TweenKillTest, ClearingTheWorldKillsEveryTweenWithoutCompleting) {
    auto* go = Create("t");
    float v = 0.0f;
    FloatTween(go, &v, 1.0f, 1.0f).OnComplete(Note("complete"));
    Tweens::DelayedCall(0.1f, Note("called"));
    World::Get().Clear();
    EXPECT_EQ(Tweens::activeCount(), 0u);
    // 20 frames go past the 0.1 s call but not the 1 s tween, whose completion could only have
    // come from `Clear` itself.
    Step(20);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenKillTest, MissingTransformsGettersAndCallsAreReportedNotTweened) {
    EXPECT_FALSE(Tweens::DOMove(nullptr, glm::vec3(1.0f), 1.0f).IsActive());
    // An empty std::function still has a type, so the call compiles as a float tween and the
    // missing getter is noticed only at run time.
    EXPECT_FALSE(Tweens::To(
                     nullptr, std::function<float()>{}, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_FALSE(Tweens::DelayedCall(1.0f, nullptr).IsActive());
    EXPECT_TRUE(Logged(LogLevel::Error, "DOMove needs a transform"));
    EXPECT_TRUE(Logged(LogLevel::Error, "getter and a setter"));
    EXPECT_TRUE(Logged(LogLevel::Error, "delayed call needs a function"));
    EXPECT_EQ(Tweens::activeCount(), 0u);
}
