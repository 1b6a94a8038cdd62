#include <cstdlib>
#include <map>
#include <string>

#include "TestWorld.h"
#include "app/TunnelScene.h"
#include "base/EventManager.h"
#include "base/InputTouch.h"
#include "engine/Resources.h"
#include "engine/Scenes.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// How many handlers each of the run's events has now.
std::map<std::string, size_t> Listeners() {
    using E = base::EventManager;
    std::map<std::string, size_t> n;
    auto add = [&n](const auto& event) { n[event.name()] = event.count(); };
    add(E::OnAnimIntroEvent), add(E::OnAnimFailEvent), add(E::OnPlayerStartEvent), add(E::OnPlayerJumpEvent);
    add(E::OnGetPointEvent), add(E::OnReloadSceneEvent), add(E::OnDespawnPlatformEvent), add(E::OnChangeCurve);
    add(E::OnChangePlatformColor), add(E::OnChangePointColor), add(E::OnPointScale), add(E::OnMotionBlur);
    add(E::OnSetSpeed), add(E::OnSetAddSpeed), add(E::OnSetPoint), add(E::OnAddOnePoint);
    add(E::OnDesactivatePointTrigger), add(E::OnSetComboCount), add(base::InputTouch::OnTouched);
    return n;
}
}  // namespace

class RunSubscriptionsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        const char* bin = std::getenv("KESTRUNE_BIN");
        Resources::SetRoot(Resources::Locate(bin ? bin : ""));
        app::RegisterTunnelScene();
        Scenes::Register("Empty", [] {});
    }
};

// Every component of the run scene subscribes as it becomes active and lets go as it goes: each
// reload leaves the same listeners as the first load, and leaving the scene leaves none.
TEST_F(RunSubscriptionsTest, EachReloadHasTheFirstLoadsListenersAndLeavingLeavesNone) {
    ASSERT_TRUE(Scenes::LoadImmediately("Tunnel"));
    Step(30);
    const auto first = Listeners();
    EXPECT_GT(first.at("OnPlayerStartEvent"), 5u);
    EXPECT_GT(first.at("OnAnimFailEvent"), 5u);
    for (int reload = 1; reload <= 3; ++reload) {
        ASSERT_TRUE(Scenes::LoadImmediately("Tunnel"));
        Step(30);
        EXPECT_EQ(Listeners(), first) << "reload " << reload;
    }
    ASSERT_TRUE(Scenes::LoadImmediately("Empty"));
    Step();
    for (const auto& [name, count] : Listeners()) EXPECT_EQ(count, 0u) << name;
}

// The run scene's set-up sets its physics step to the frame rate and caps a long frame at three
// steps, whatever the scene before it used.
TEST_F(RunSubscriptionsTest, TheRunSceneSetsItsTimeSteps) {
    Time::SetFixedDeltaTime(0.02f);
    Time::SetMaximumDeltaTime(1.0f / 3.0f);
    ASSERT_TRUE(Scenes::LoadImmediately("Tunnel"));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.05f);
}
