/*
 * Checks the speed curves and the component that carries its object forward. The curves are
 * compared with a table; the component is fed speed, start and failure events, and the distance it
 * covers in one real second is measured. It takes in speeds before the run, moves from the start
 * event until the failure's start phase, and follows the time scale.
 */
#include "TestWorld.h"
#include "base/Constant.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "core/MoveForward.h"

using namespace base;
using namespace core;
using namespace engine;

TEST(SpeedCurvesTest, FollowTheReferenceTable) {
    struct Row {
        float pointSpeed, move, zScale;
    };
    // Speed 0 still gives a velocity of 6 and a ring length of 3. Both curves flatten: from speed
    // 10 to 100 the velocity only grows from 11.040 to 36.860.
    const Row rows[] = {
        {0.0f, 6.0f, 3.0f},       {1.0f, 6.682f, 3.450f},     {10.0f, 11.040f, 5.613f},
        {30.0f, 18.138f, 8.294f}, {100.0f, 36.860f, 13.851f}, {200.0f, 58.382f, 19.134f},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(base::Utils::GetMovePlayerSpeed(r.pointSpeed), r.move, 5e-4f) << r.pointSpeed;
        EXPECT_NEAR(base::Utils::GetZScaleCube(r.pointSpeed), r.zScale, 5e-4f) << r.pointSpeed;
    }
    EXPECT_EQ(Constant::speedpow / Constant::speedpowDiv, 0.53571427f);
}

class MoveForwardTest : public TestWorld {
protected:
    MoveForward* move = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        move = Create("Rig")->AddComponent<MoveForward>();
        Step();
    }
    float Z() const { return move->transform()->position().z; }
    // Distance covered over one real second after the call.
    float OverOneSecond() {
        // Straight-line distance, so the result is the same whichever way the rig faces.
        const glm::vec3 from = move->transform()->position();
        StepSeconds(1.0);
        return glm::distance(move->transform()->position(), from);
    }
};

TEST_F(MoveForwardTest, StandsStillUntilTheRunStarts) {
    EventManager::DOSetSpeed(10.0f);
    StepSeconds(1.0);
    EXPECT_EQ(Z(), 0.0f);
}

TEST_F(MoveForwardTest, CoversTheCurveVelocityPerSecondOfGameTime) {
    struct Case {
        float timeScale, speed, perRealSecond;
    };
    // The speed value arrives before the start and is used from the first step on.
    const Case cases[] = {{1.0f, 0.0f, 6.0f}, {0.5f, 0.0f, 3.0f}, {1.0f, 10.0f, 11.040f}, {0.5f, 30.0f, 9.069f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " speed " << c.speed);
        // The old rig goes with the world, so move must be set again before it is used.
        World::Get().Clear();
        move = Create("Rig")->AddComponent<MoveForward>();
        SetTimeScale(c.timeScale);
        EventManager::DOSetSpeed(c.speed);
        Step();
        EventManager::DOPlayerStartEvent();
        EXPECT_NEAR(OverOneSecond(), c.perRealSecond, 2e-3f);
    }
}

TEST_F(MoveForwardTest, MovesAlongItsOwnForwardAxis) {
    // After a quarter turn about y, forward lies along x: the motion is measured along that axis
    // and z must not change.
    move->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    EventManager::DOPlayerStartEvent();
    const glm::vec3 from = move->transform()->position();
    StepSeconds(1.0);
    const glm::vec3 moved = move->transform()->position() - from;
    EXPECT_NEAR(glm::dot(moved, move->transform()->forward()), 6.0f, 2e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
}

TEST_F(MoveForwardTest, SpeedChangesDuringTheRunApplyFromTheNextStep) {
    EventManager::DOPlayerStartEvent();
    Step();
    EventManager::DOSetSpeed(100.0f);
    EXPECT_NEAR(OverOneSecond(), 36.860f, 2e-3f);
}

TEST_F(MoveForwardTest, StartsOnlyOnce) {
    // If each event began a motion of its own, the rig would cover 12 instead of 6.
    EventManager::DOPlayerStartEvent();
    EventManager::DOPlayerStartEvent();
    Step();
    EXPECT_NEAR(OverOneSecond(), 6.0f, 2e-3f);
}

TEST_F(MoveForwardTest, FailureStartStopsTheMotionAndTheSpeedUpdatesButFailureEndAloneDoesNot) {
    EventManager::DOPlayerStartEvent();
    EventManager::DOAnimFailEvent(AnimFail::end);
    EXPECT_NEAR(OverOneSecond(), 6.0f, 2e-3f);

    EventManager::DOAnimFailEvent(AnimFail::start);
    // Sent after the failure, this speed must not even be stored, hence the check of pointSpeed.
    EventManager::DOSetSpeed(50.0f);
    EXPECT_EQ(OverOneSecond(), 0.0f);
    EXPECT_EQ(move->pointSpeed, 0.0f);
}

TEST_F(MoveForwardTest, InactiveRigHearsNothing) {
    move->gameObject()->SetActive(false);
    EventManager::DOSetSpeed(5.0f);
    EventManager::DOPlayerStartEvent();
    // Events missed while inactive are not made up for: the rig comes back with speed 0 and not
    // running.
    move->gameObject()->SetActive(true);
    EXPECT_EQ(move->pointSpeed, 0.0f);
    EXPECT_EQ(OverOneSecond(), 0.0f);
}
