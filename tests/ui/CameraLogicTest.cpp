/*
 * Drives a camera's intro flight frame by frame and checks when it starts and ends, the pose it
 * leaves and the time scale it runs at. A log subscribed to the intro event stamps each phase with
 * its frame and real time, and the tests wait on the number of logged phases: one after the start,
 * two after the end. Touches go through the simulated pointer, and the fixture builds a new camera
 * for each test.
 */
#include <vector>

#include "MiniTube.h"
#include "TestWorld.h"
#include "base/EventManager.h"
#include "base/RunTimeScale.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/CameraLogic.h"

using namespace base;
using namespace ui;
using namespace engine;

namespace {
struct IntroLog {
    std::vector<std::pair<AnimIntro, long long>> phases;
    std::vector<double> realTimes;
    // Keeps two parallel lists, so index i in both refers to the same event.
    void OnIntro(AnimIntro g) {
        phases.emplace_back(g, Time::frameCount());
        realTimes.push_back(Time::realtimeSinceStartup());
    }
    IntroLog() { EventManager::OnAnimIntroEvent.Subscribe(this, &IntroLog::OnIntro); }
    // The subscription holds this object's address, so it must end with the object.
    ~IntroLog() { EventManager::OnAnimIntroEvent.Unsubscribe(this, &IntroLog::OnIntro); }
};
}  // namespace

class CameraLogicTest : public TestWorld {
protected:
    // Built before SetUp runs, so it is listening before the camera exists and the start event is
    // not missed.
    IntroLog intro;
    CameraLogic* camera = nullptr;
    InputTouch* input = nullptr;
    const glm::vec3 playPosition{0.0f, -1.0f, -2.0f};
    const glm::vec3 playRotation{12.0f, 0.0f, 0.0f};

    void SetUp() override {
        TestWorld::SetUp();
        input = Create("InputTouch")->AddComponent<InputTouch>();
        auto* pivot = Create("Pivot");
        // Created inactive so that the playing pose is set before the component first becomes
        // active.
        auto* cam = GameObject::Create("Camera", pivot->transform(), false);
        cam->transform()->SetLocalPosition({3.0f, 4.0f, 5.0f});
        camera = cam->AddComponent<CameraLogic>();
        camera->originalPosition1 = playPosition;
        camera->originalRotation1 = playRotation;
        cam->SetActive(true);
    }
    // Holds the press for one frame, so each call also advances the clock by 1/60 s.
    void Tap() {
        MiniTube::Press(true);
        Step();
        MiniTube::Release();
    }
};

TEST_F(CameraLogicTest, FlightStartsOneFrameAfterLoadAndEndsFourAndAHalfSecondsLater) {
    Step(2);
    ASSERT_EQ(intro.phases.size(), 1u);
    EXPECT_EQ(intro.phases[0].first, AnimIntro::start);
    EXPECT_EQ(intro.phases[0].second, 2);
    // 1000 frames are about 16.7 s, ample for a 4.5 s flight, so a flight that never ends fails
    // here instead of hanging.
    ASSERT_TRUE(StepUntil([&] { return intro.phases.size() == 2; }, 1000));
    EXPECT_EQ(intro.phases[1].first, AnimIntro::end);
    EXPECT_NEAR(intro.realTimes[1] - intro.realTimes[0], 4.5, 0.05);
    EXPECT_TRUE(camera->AnimationIsEnded);
    // Wherever the last leg ended, the camera takes its playing pose.
    glm::vec3 p = camera->transform()->localPosition();
    glm::vec3 e = camera->transform()->eulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i], playPosition[i], 1e-4f);
        EXPECT_NEAR(e[i], playRotation[i], 1e-3f);
    }
}

TEST_F(CameraLogicTest, TouchDuringTheFlightRunsItFiveTimesFasterUntilTheEnd) {
    Step(30);
    Tap();
    EXPECT_FLOAT_EQ(Time::timeScale(), 5.0f);
    // A second touch has no further effect.
    Step(5);
    Tap();
    // Still 5, not 25: the factor does not compound.
    EXPECT_FLOAT_EQ(Time::timeScale(), 5.0f);
    ASSERT_TRUE(StepUntil([&] { return intro.phases.size() == 2; }, 1000));
    EXPECT_EQ(Time::timeScale(), 1.0f) << "exactly 1 at the end";
    // The remaining ~3.98 s of game time pass in about a fifth of it in real time.
    double real = intro.realTimes[1] - intro.realTimes[0];
    // The 30 frames before the tap give the 0.5 s, and 3.98 / 5 is about 0.8 s, inside the 0.7 to
    // 1.0 window.
    EXPECT_GT(real, 0.5 + 0.7);
    EXPECT_LT(real, 0.5 + 1.0);
    Tap();
    Step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "touches after the flight leave the time scale alone";
}

TEST_F(CameraLogicTest, TheEndEnablesTheTouchInput) {
    // Switched off first, so that finding it on afterwards shows the flight's end did it.
    input->SetEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return intro.phases.size() == 2; }, 1000));
    EXPECT_TRUE(input->enabled());
}

TEST_F(CameraLogicTest, LeavingMidFlightStopsItWithoutAnEnd) {
    Step(60);
    camera->gameObject()->SetActive(false);
    // Longer than the whole 4.5 s flight, so an end still pending would have been logged by now.
    StepSeconds(6.0);
    EXPECT_EQ(intro.phases.size(), 1u);
    EXPECT_FALSE(camera->AnimationIsEnded);
}

TEST_F(CameraLogicTest, ReloadDuringAFastForwardedIntroStartsTheNewSessionAtNormalSpeed) {
    Step(30);
    Tap();
    ASSERT_EQ(Time::timeScale(), RunTimeScale::kIntroFastForward);
    // The scene goes mid-flight; the next session's start takes the scale back.
    Destroy(camera->gameObject());
    Step();
    RunTimeScale::StartSession();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RunTimeScale::holder(), RunTimeScale::Holder::none);
    StepSeconds(6.0);
    EXPECT_EQ(intro.phases.size(), 1u) << "the old flight never ends";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // The new scene's flight may be fast-forwarded again, and ends at normal speed.
    auto* again = Create("Camera2")->AddComponent<CameraLogic>();
    Step(30);
    Tap();
    EXPECT_EQ(Time::timeScale(), RunTimeScale::kIntroFastForward);
    // Three phases: the old flight's start, then the new flight's start and end.
    ASSERT_TRUE(StepUntil([&] { return intro.phases.size() == 3; }, 1000));
    EXPECT_TRUE(again->AnimationIsEnded);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
