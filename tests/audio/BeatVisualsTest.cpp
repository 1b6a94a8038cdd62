/*
 * Checks how the background images, the bass pulse value and the sphere's scrolling texture answer
 * to beats, speed events and player settings. Tests call the beat methods directly, then advance
 * frames or seconds and read the resulting scale, alpha or offset, so no audio has to play. Build
 * fills the image array and must come before any helper that reads it. Tweens, the time scale and
 * the event channels are reached through static calls, so they outlive a single rig.
 */
#include <gtest/gtest.h>

#include "BackgroundAnimRig.h"
#include "TestWorld.h"
#include "audio/AnimateSphereTexture.h"
#include "audio/BackgroundAnim.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "settings/PlayerSettings.h"

using namespace audio;
using namespace base;

using engine::Image;
using engine::Tweens;

namespace {
class BeatVisualsTest : public TestWorld {
protected:
    BackgroundAnim* Build() { return BuildBackgroundAnim(images, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), 2.0f); }
    float Scale(int i) const { return images[i]->transform()->localScale().x; }
    // Asks for tweens on the transform, so this reports the scale pulse; the alpha fade is looked
    // up by the image itself.
    bool Busy(int i) const { return Tweens::IsTweening(images[i]->transform()); }
    // Index 0 is the border, 1 the mid and 2 the center image; the pointers are null until Build
    // runs.
    Image* images[3] = {};
};
}  // namespace

TEST_F(BeatVisualsTest, SetUpHidesTheImagesAndKeepsTheirScale) {
    BackgroundAnim* anim = Build();
    EXPECT_FLOAT_EQ(anim->originalScale, 2.0f);
    for (Image* image : images) EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
    // 27 bands are 9 octaves of 3, the layout the detector picks for output rates such as 44100 or
    // 48000 Hz.
    EXPECT_EQ(anim->detector().classic.bandCount(), 27);
}

TEST_F(BeatVisualsTest, BeatsPulseBorderMidCenterThenForceResetsMidThenRandom) {
    BackgroundAnim* anim = Build();
    Step(1);
    anim->DoBeat();
    EXPECT_TRUE(Busy(0));
    EXPECT_FALSE(Busy(1));
    anim->DoBeat();
    anim->DoBeat();
    EXPECT_TRUE(Busy(1) && Busy(2));
    Step(3);
    // The peak is 1.1 times the original scale: 2.0 * 1.1 = 2.2.
    EXPECT_NEAR(Scale(0), 2.2f, 1e-4f);
    EXPECT_NEAR(images[0]->color.a, 1.0f, 1e-4f);
    // With all three images already started, a further beat resets one instead: mid first, then
    // border or center at random, then mid again.
    anim->DoBeat();
    EXPECT_EQ(anim->lastForceDisable, 1);
    anim->DoBeat();
    EXPECT_TRUE(anim->lastForceDisable == 0 || anim->lastForceDisable == 2);
    anim->DoBeat();
    EXPECT_EQ(anim->lastForceDisable, 1);
    // Both random outcomes occur over a few draws.
    bool sawBorder = false, sawCenter = false;
    for (int i = 0; i < 40; ++i) {
        // Pretending mid was reset last forces the random branch on each draw.
        anim->lastForceDisable = 1;
        anim->DoBeat();
        (anim->lastForceDisable == 0 ? sawBorder : sawCenter) = true;
    }
    EXPECT_TRUE(sawBorder && sawCenter);
}

TEST_F(BeatVisualsTest, SwellFollowsTheTimeScaleInRealTime) {
    struct Case {
        float timeScale;
        float factor;
    };
    // The factor is 1.1 divided by the time scale: 1.1 / 0.5 = 2.2 and 1.1 / 5 = 0.22, so slow
    // motion swells the images more.
    for (Case c : {Case{0.5f, 2.2f}, Case{5.0f, 0.22f}}) {
        BackgroundAnim* anim = Build();
        Step(1);
        SetTimeScale(c.timeScale);
        anim->DoBeat();
        // The same three frames reach the peak at both time scales, so the swell's duration does
        // not stretch with game time.
        Step(3);
        EXPECT_NEAR(Scale(0), 2.0f * c.factor, 1e-4f) << c.timeScale;
        SetTimeScale(1.0f);
        // Ends this case's tweens before the next pass builds another rig.
        Tweens::KillAll();
    }
}

TEST_F(BeatVisualsTest, ForcedResetDimsByHalfTheStepButNotBelowZero) {
    BackgroundAnim* anim = Build();
    Step(1);
    for (int i = 0; i < 3; ++i) anim->DoBeat();
    Step(1);
    // Stops the running fade, which would otherwise overwrite the alpha set by hand below.
    Tweens::Kill(images[1]);
    // Low enough that the dimming step would pass zero, so the clamp decides the result.
    images[1]->color.a = 0.1f;
    anim->DoBeat();
    // The fade to 0 takes 0.3 s of real time, then the mid image pulses again.
    StepSeconds(0.29);
    EXPECT_GE(images[1]->color.a, 0.0f);
    EXPECT_LT(images[1]->color.a, 0.01f);
    StepSeconds(0.1);
    EXPECT_GT(images[1]->color.a, 0.5f);
}

TEST_F(BeatVisualsTest, BassPulseRisesFallsAndRestarts) {
    BackgroundAnim* anim = Build();
    Step(1);
    anim->DoBeatScalePoint();
    StepSeconds(0.05);
    EXPECT_NEAR(anim->scaleBeatPoint, 1.0f, 1e-4f);
    StepSeconds(0.05);
    float falling = anim->scaleBeatPoint;
    EXPECT_LT(falling, 1.0f);
    EXPECT_GT(falling, 0.0f);
    // A restart drops the value to 0 at once, before any frame runs, rather than continuing from
    // the falling value.
    anim->DoBeatScalePoint();
    EXPECT_FLOAT_EQ(anim->scaleBeatPoint, 0.0f);
    StepSeconds(0.4);
    EXPECT_NEAR(anim->scaleBeatPoint, 0.0f, 1e-4f);
    EXPECT_FALSE(anim->tweenerScaleBeatPoint.IsActive());
}

TEST_F(BeatVisualsTest, SphereTextureCycleLengthFollowsTheSpeed) {
    engine::Material* material = engine::Materials::Get("SphereTest");
    // The object is activated only after its material is assigned, so the component never runs
    // without one.
    auto* go = engine::GameObject::Create("Sphere", nullptr, false);
    auto* sphere = go->AddComponent<AnimateSphereTexture>();
    sphere->m_material = material;
    go->SetActive(true);
    struct Case {
        float speed;
        float halfPeriod;
    };
    // Half a cycle lasts 1 - speed / 200 seconds, with a floor of 0.3: speed 50 gives 0.75, while
    // 300 would give -0.5 and is held at 0.3.
    for (Case c : {Case{0, 1.0f}, Case{50, 0.75f}, Case{100, 0.5f}, Case{140, 0.3f}, Case{300, 0.3f}}) {
        EventManager::DOSetSpeed(c.speed);
        EXPECT_FLOAT_EQ(sphere->textureSphereSpeed(), c.halfPeriod) << c.speed;
    }
    // Nothing scrolls before the run starts; then one width per cycle.
    EventManager::DOSetSpeed(50);
    StepSeconds(0.5);
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), glm::vec2(0.0f));
    EventManager::DOPlayerStartEvent();
    StepSeconds(0.75);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.5f, 0.02f);
    // A new speed takes effect at the next cycle: 1.5 s, then 0.6 s.
    EventManager::DOSetSpeed(300);
    // The first 0.75 s finish the old 1.5 s cycle; 0.3 s is then half of the new 0.6 s one, hence
    // offset 0.5.
    StepSeconds(0.75 + 0.3);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.5f, 0.04f);
    // A second start event leaves the running cycle alone: it completes and wraps to 0, where a
    // restarted one would read 0.5 after 0.3 s.
    EventManager::DOPlayerStartEvent();
    StepSeconds(0.3);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.0f, 0.04f);
}

// The run's detector follows the player's "Beat sync" and "Beat offset" from the next frame on.
TEST_F(BeatVisualsTest, TheDetectorTakesThePlayersBeatChoicesEveryFrame) {
    BackgroundAnim* anim = Build();
    Step(1);
    EXPECT_EQ(anim->detector().mode, settings::BeatSync::Tight);
    EXPECT_EQ(anim->detector().beatOffsetSeconds, 0.0f);
    settings::PlayerSettings chosen;
    chosen.beatSync = settings::BeatSync::Classic;
    // The setting is in milliseconds and the detector's offset in seconds, so -70 arrives as
    // -0.07; the sign is kept.
    chosen.beatOffsetMs = -70;
    chosen.Apply();
    Step(2);
    EXPECT_EQ(anim->detector().mode, settings::BeatSync::Classic);
    EXPECT_FLOAT_EQ(anim->detector().beatOffsetSeconds, -0.07f);
}
