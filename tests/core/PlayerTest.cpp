/*
 * Plays the player on a small tube with simulated touches and checks its sector, the events it
 * raises and its fall into a hole. Press and Release change the touches, stepping lets the player
 * react, and a log counts starts, jumps and points and stamps each failure phase. The first touch
 * starts the run, but sideways steps wait one real second more.
 */
#include <string>
#include <vector>

#include "MiniTube.h"
#include "TestWorld.h"
#include "base/EventManager.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

using namespace base;
using namespace engine;

namespace {
// Counts the run's events the player raises.
struct EventLog {
    int starts = 0, jumps = 0, points = 0;
    // Each failure phase with its real time, which the time scale does not stretch, so the gap can
    // be compared at any scale.
    std::vector<std::pair<AnimFail, double>> fails;
    void OnStart() { ++starts; }
    void OnJump() { ++jumps; }
    void OnPoint() { ++points; }
    void OnFail(AnimFail g) { fails.emplace_back(g, Time::realtimeSinceStartup()); }
    // The events are static, so the destructor has to remove the same four handlers.
    EventLog() {
        EventManager::OnPlayerStartEvent.Subscribe(this, &EventLog::OnStart);
        EventManager::OnPlayerJumpEvent.Subscribe(this, &EventLog::OnJump);
        EventManager::OnGetPointEvent.Subscribe(this, &EventLog::OnPoint);
        EventManager::OnAnimFailEvent.Subscribe(this, &EventLog::OnFail);
    }
    ~EventLog() {
        EventManager::OnPlayerStartEvent.Unsubscribe(this, &EventLog::OnStart);
        EventManager::OnPlayerJumpEvent.Unsubscribe(this, &EventLog::OnJump);
        EventManager::OnGetPointEvent.Unsubscribe(this, &EventLog::OnPoint);
        EventManager::OnAnimFailEvent.Unsubscribe(this, &EventLog::OnFail);
    }
};
}  // namespace

class PlayerTest : public TestWorld {
protected:
    EventLog events;
    // Builds the tube, lets the player settle and ends the intro so that touches reach it.
    MiniTube& Tube(std::vector<int> open = {}) {
        // The listed sectors are the holes. The fixture owns the tube, so a reference returned
        // earlier is dead after the next call.
        tube_ = std::make_unique<MiniTube>(std::move(open));
        Step(2);
        EventManager::DOAnimIntroEvent(AnimIntro::end);
        return *tube_;
    }
    int Sector() const { return tube_->player->GetPlayerPosition(); }
    int tube_direction() const { return tube_->player->direction; }

private:
    std::unique_ptr<MiniTube> tube_;
};

TEST_F(PlayerTest, SectorTableCoversTheSeamAndRejectsOutsideAngles) {
    // Sectors are 45 degrees wide and centred on multiples of 45, so 22.4 is still sector 0 and
    // 22.5 is 1. Sector 0 lies across the seam and also takes 337.5 up to just under 382.5, and
    // angles down to -22.5. Anything outside gives 0 with a warning.
    struct Case {
        float angle;
        int sector;
        bool warns;
    } cases[] = {
        {0.0f, 0, false},   {22.4f, 0, false},  {22.5f, 1, false},  {45.0f, 1, false},  {180.0f, 4, false},
        {292.5f, 7, false}, {337.4f, 7, false}, {337.5f, 0, false}, {350.0f, 0, false}, {382.4f, 0, false},
        {-22.5f, 0, false}, {-10.0f, 0, false}, {-22.6f, 0, true},  {-90.0f, 0, true},  {382.5f, 0, true},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(core::Player::SectorOfAngle(c.angle), c.sector) << c.angle;
        EXPECT_EQ(Logged(LogLevel::Warning, "NO POSITION????????? : "), c.warns) << c.angle;
    }
    logs.clear();
    core::Player::SectorOfAngle(-90.0f);
    EXPECT_TRUE(Logged(LogLevel::Warning, "NO POSITION????????? : -90"));
}

TEST_F(PlayerTest, FirstTouchStartsTheRunButStepsWaitOneRealSecond) {
    Tube();
    MiniTube::Press(false);
    Step();
    EXPECT_EQ(events.starts, 1);
    // Lifting the finger before the second has passed: no step at all.
    MiniTube::Release();
    // Two seconds go well past the delay, so a step that was only postponed would show up.
    StepSeconds(2.0);
    EXPECT_EQ(events.jumps, 0);
    EXPECT_EQ(Sector(), 0);
    // A new press after the delay steps left at once.
    MiniTube::Press(false);
    Step(2);
    EXPECT_EQ(events.jumps, 1);
    MiniTube::Release();
    StepSeconds(0.5);
    // One step left of sector 0 wraps round to 7.
    EXPECT_EQ(Sector(), 7);
    EXPECT_EQ(events.starts, 1) << "the run starts once";
}

TEST_F(PlayerTest, HeldFingerStepsAgainAndAgainAndLiftingStopsAfterTheCurrentStep) {
    Tube();
    MiniTube::Press(true);
    StepSeconds(1.0);
    EXPECT_EQ(events.jumps, 0);
    // Each step takes 0.3 s (turn) and the next begins once it has ended.
    StepSeconds(1.05);
    int held = events.jumps;
    // Steps begin about 0, 0.3, 0.6 and 0.9 s after the delay, so four fit into 1.05 s, or three
    // if frame rounding pushes the last one out.
    EXPECT_GE(held, 3);
    EXPECT_LE(held, 4);
    MiniTube::Release();
    StepSeconds(1.0);
    EXPECT_EQ(events.jumps, held);
    // Eight steps make a full turn, so the sector is the step count modulo 8.
    EXPECT_EQ(Sector(), held % 8);
    EXPECT_TRUE(events.fails.empty());
}

TEST_F(PlayerTest, SecondFingerAndMovedPhaseAreIgnored) {
    Tube();
    MiniTube::Press(true, 0);
    StepSeconds(1.1);
    ASSERT_EQ(events.jumps, 1);
    // A second finger on the other half changes nothing; moving the first reports nothing.
    MiniTube::Press(false, 1);
    Input::FingerMove(0, {10.0f, 10.0f});
    StepSeconds(0.35);
    EXPECT_EQ(tube_direction(), 1);
    // Finger 1 is still down, yet the direction goes to 0, because only the first finger steers.
    MiniTube::Release(0);
    Step(2);
    EXPECT_EQ(tube_direction(), 0);
}

TEST_F(PlayerTest, NoFailureBeforeTheFirstTouchEvenAboveAHole) {
    // Built without the fixture's helper, so the intro is not ended and no touch is made.
    // isGameOver is already true in this waiting state and does not by itself mean a lost run.
    MiniTube tube({0});
    StepSeconds(3.0);
    EXPECT_TRUE(events.fails.empty());
    EXPECT_TRUE(tube.player->isGameOver);
}

TEST_F(PlayerTest, SteppingIntoAHoleFailsOnceWithTheEndAboutOneAndAHalfRealSecondsLater) {
    // The gap between the phases is 1.5 s of real time at both scales; counted in game time it
    // would take 3 s at scale 0.5.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        World::Get().Clear();
        events.fails.clear();
        SetTimeScale(scale);
        MiniTube& tube = Tube({1});
        MiniTube::Press(true);
        ASSERT_TRUE(StepUntil([&] { return events.fails.size() == 2; }, 600));
        EXPECT_EQ(events.fails[0].first, AnimFail::start);
        EXPECT_EQ(events.fails[1].first, AnimFail::end);
        EXPECT_NEAR(events.fails[1].second - events.fails[0].second, 1.5, 0.05);
        EXPECT_FALSE(tube.player->gameObject()->activeSelf());
        // One more second shows that no further failure follows once the player is inactive.
        StepSeconds(1.0);
        EXPECT_EQ(events.fails.size(), 2u);
        MiniTube::Release();
        SetTimeScale(1.0f);
    }
}

TEST_F(PlayerTest, PointBurstEmitsFortyParticlesAndRaisesTheEvent) {
    MiniTube& tube = Tube();
    // Called directly, without a run or a collected point, so the burst and the event both come
    // from this one call.
    tube.player->DoExplosionParticle();
    EXPECT_EQ(tube.player->particleExplosion->emittedTotal(), 40u);
    EXPECT_EQ(events.points, 1);
}
