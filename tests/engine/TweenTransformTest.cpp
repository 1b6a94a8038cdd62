/*
 * Checks tweens of rotation, position, scale and colour by where they pass as well as where they
 * end. Several tests put the transform under a moved or turned parent, so that mixing up world and
 * local space gives a visibly wrong result. Others run several tweens, or an outside write, on one
 * value to show that each tween changes only its own part. Angles are compared around the circle
 * or as quaternions, because one rotation can be written with different Euler angles.
 */
#include <algorithm>
#include <cmath>

#include "TweenFixture.h"

using namespace engine;

namespace {
// Angle between two directions on a circle, in degrees (0 to 180).
float CircularDistance(float a, float b) {
    // The difference may go the long way round: 350 and 10 differ by 340, and 360 - 340 gives the
    // real 20.
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value. Rounding can lift the dot product
    // just above 1, where acos would return NaN, hence the cap.
    float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    // The dot product is the cosine of half the angle: about 0.707 gives 45°, so the rotations are
    // 90° apart.
    return glm::degrees(2.0f * std::acos(d));
}
}  // namespace

class TweenTransformTest : public TweenFixture {};

TEST_F(TweenTransformTest, RotationFrom350To10DegreesPassesThroughZero) {
    auto* t = Create("pivot")->transform();
    t->SetEulerAngles({0.0f, 0.0f, 350.0f});
    // The short way is 20° through zero. Interpolating the plain numbers from 350 down to 10 would
    // pass through 180 instead.
    Tweens::DORotate(t, {0.0f, 0.0f, 10.0f}, 1.0f).SetEase(Ease::Linear);
    float farthestFromZero = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        Step();
        glm::vec3 e = t->eulerAngles();
        farthestFromZero = std::max(farthestFromZero, CircularDistance(e.z, 0.0f));
        // An axis at rest may read as just under 360 instead of 0, so these are compared around
        // the circle too.
        EXPECT_NEAR(CircularDistance(e.x, 0.0f) + CircularDistance(e.y, 0.0f), 0.0f, 1e-2f);
        if (frame == 30) {
            EXPECT_LT(CircularDistance(e.z, 0.0f), 0.05f);
        }
    }
    EXPECT_LE(farthestFromZero, 10.0f + 1e-2f);
    EXPECT_NEAR(CircularDistance(t->eulerAngles().z, 10.0f), 0.0f, 1e-3f);
}

TEST_F(TweenTransformTest, WorldAndLocalRotationsEndOnTheirTargetsUnderARotatedParent) {
    auto* parent = Create("parent")->transform();
    parent->SetEulerAngles({0.0f, 30.0f, 0.0f});
    auto* world = Create("world", parent)->transform();
    auto* local = Create("local", parent)->transform();
    const glm::vec3 target(20.0f, 40.0f, 60.0f);
    // The same target goes to both children of the turned parent. A helper working in the wrong
    // space would end 30° off.
    Tweens::DORotate(world, target, 0.5f);
    Tweens::DOLocalRotate(local, target, 0.5f);
    StepSeconds(0.6);
    EXPECT_LT(AngleBetween(world->rotation(), Transform::EulerToQuat(target)), 0.05f);
    EXPECT_LT(AngleBetween(local->localRotation(), Transform::EulerToQuat(target)), 0.05f);
}

TEST_F(TweenTransformTest, BackEaseCarriesARotationPastItsTargetAndBack) {
    auto* t = Create("t")->transform();
    Tweens::DOLocalRotate(t, {0.0f, 0.0f, 90.0f}, 1.0f).SetEase(Ease::OutBack);
    float highest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        // The rotation has to carry on beyond its target when the eased progress exceeds 1. If
        // progress were capped at 1, the highest angle would be 90.
        highest = std::max(highest, t->localEulerAngles().z);
    }
    // OutBack peaks at 1.1: 10 % of the 90° turn beyond the target.
    EXPECT_NEAR(highest, 99.0f, 0.2f);
    EXPECT_NEAR(t->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TweenTransformTest, SingleAxisMovesOfOneTransformComposeAndKeepTheOtherAxes) {
    auto* parent = Create("parent")->transform();
    parent->SetPosition({100.0f, 0.0f, 0.0f});
    auto* t = Create("t", parent)->transform();
    t->SetLocalPosition({1.0f, 2.0f, 3.0f});
    // Three tweens of different lengths write to one transform. Each has to take the other axes
    // from the current position, or the longer ones would undo y after it finishes at 0.25 s.
    Tweens::DOMoveX(t, 50.0f, 0.5f);
    Tweens::DOMoveY(t, -4.0f, 0.25f);
    Tweens::DOLocalMoveZ(t, 9.0f, 0.75f);
    StepSeconds(1.0);
    // The parent stands at x = 100, so the local x ends at -50.
    EXPECT_NEAR(t->position().x, 50.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, -4.0f, 1e-4f);
    EXPECT_EQ(t->localPosition().z, 9.0f);
}

TEST_F(TweenTransformTest, WholeVectorHelpersReachTheirTargets) {
    auto* parent = Create("parent")->transform();
    parent->SetPosition({0.0f, 10.0f, 0.0f});
    auto* a = Create("a", parent)->transform();
    auto* b = Create("b", parent)->transform();
    // With the parent at y = 10, this world target needs a local y of -8, while the local move
    // below ends at y = 2 whatever the parent does.
    Tweens::DOMove(a, {1.0f, 2.0f, 3.0f}, 0.3f);
    Tweens::DOLocalMove(b, {1.0f, 2.0f, 3.0f}, 0.3f);
    Tweens::DOScale(a, {2.0f, 3.0f, 4.0f}, 0.3f);
    // A single number scales all three axes alike.
    Tweens::DOScale(b, 0.0f, 0.3f);
    StepSeconds(0.3);
    EXPECT_LT(glm::length(a->position() - glm::vec3(1.0f, 2.0f, 3.0f)), 1e-4f);
    EXPECT_EQ(b->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a->localScale(), glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(b->localScale(), glm::vec3(0.0f));
}

struct ShakeCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 strength;
    bool snapping;
    bool fadeOut;
};

TEST_F(TweenTransformTest, ShakeMovesWithinItsStrengthAndEndsExactlyWhereItStarted) {
    const ShakeCase cases[] = {
        {"fading", {1.0f, 2.0f, 3.0f}, glm::vec3(0.5f), false, true},
        {"steady", {1.0f, 2.0f, 3.0f}, glm::vec3(0.5f), false, false},
        {"snapped", {1.25f, 2.5f, -3.75f}, glm::vec3(3.0f), true, true},
        {"x only", {1.0f, 2.0f, 3.0f}, {0.5f, 0.0f, 0.0f}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = Create(c.name)->transform();
        t->SetLocalPosition(c.start);
        Tween shake = Tweens::DOShakePosition(t, 0.5f, c.strength, 100, 90.0f, c.snapping, c.fadeOut).SetUpdate(true);
        glm::vec3 farthest(0.0f);
        float lateFarthest = 0.0f;
        // The frame limit turns a shake that never ends into a failed check rather than a hang.
        // The shake itself lasts 30 frames.
        for (int frame = 1; shake.IsActive() && frame < 100; ++frame) {
            Step();
            // The final step puts back the exact start, which for the snapped case is not a whole
            // number and would fail the rounding check below.
            if (!shake.IsActive()) break;
            glm::vec3 p = t->localPosition();
            glm::vec3 offset = glm::abs(p - c.start);
            farthest = glm::max(farthest, offset);
            // Frame 24 of 30 is 80 % of the shake.
            if (frame > 24) lateFarthest = std::max(lateFarthest, glm::length(offset));
            if (c.snapping) {
                EXPECT_EQ(p, glm::round(p));
            }
        }
        EXPECT_FALSE(shake.IsActive());
        EXPECT_EQ(t->localPosition(), c.start);
        // Rounding can add up to half a unit: 2.5 + 3 = 5.5 may become 6, which is 3.5 from the
        // start.
        float bound = c.snapping ? 0.5f : 1e-4f;
        EXPECT_LE(farthest.x, c.strength.x + bound);
        EXPECT_LE(farthest.y, c.strength.y + bound);
        EXPECT_LE(farthest.z, c.strength.z + bound);
        // Without a lower limit, a shake that does not move at all would pass the checks above.
        EXPECT_GT(farthest.x, c.strength.x * 0.3f);
        // Past 80 % of the shake a fading shake keeps within 20 % of its strength; a steady one
        // still swings wide.
        float strength = std::max({c.strength.x, c.strength.y, c.strength.z});
        // The snapped case is left out because rounding alone can move each axis by up to 0.5,
        // close to the 0.6 that 20 % of its strength allows.
        if (c.fadeOut && !c.snapping) {
            EXPECT_LE(lateFarthest, 0.2f * strength + 1e-4f);
        }
        if (!c.fadeOut) {
            EXPECT_GT(lateFarthest, 0.5f * strength);
        }
    }
}

TEST_F(TweenTransformTest, AlphaTweenLeavesTheOtherChannelsToOthers) {
    auto* go = Create("image");
    glm::vec4 colour(0.2f, 0.4f, 0.6f, 1.0f);
    Tweens::ToAlpha(
        go, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    // Changes red halfway through. The tween must read the current colour on every step, or it
    // would write the old red back.
    colour.r = 0.9f;
    StepSeconds(0.5);
    EXPECT_EQ(colour, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTransformTest, VectorTweensThroughAccessorsInterpolateEveryComponent) {
    auto* go = Create("material");
    glm::vec2 offset(0.0f);
    glm::vec4 colour(0.0f, 0.0f, 0.0f, 1.0f);
    // The getter, setter and end value share one type, which selects the vec2 form here and the
    // vec4 form below.
    Tweens::To(
        go, [&] { return offset; }, [&](glm::vec2 v) { offset = v; }, glm::vec2(1.0f, -2.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        go, [&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(1.0f, 0.5f, 0.25f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Step(30);
    // Halfway values include falling components: y goes from 0 towards -2 and alpha from 1 towards
    // 0.
    EXPECT_NEAR(offset.x, 0.5f, 1e-4f);
    EXPECT_NEAR(offset.y, -1.0f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.25f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    StepSeconds(0.5);
    EXPECT_EQ(offset, glm::vec2(1.0f, -2.0f));
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.5f, 0.25f, 0.0f));
}
