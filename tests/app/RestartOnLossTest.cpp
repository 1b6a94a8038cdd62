/*
 * Sends the events of a lost run to the RestartOnLoss component and checks how the related options
 * parse. The fixture's scene counts its loads, so a restart shows as one load more, and the trace
 * shows the reload event that asked for it.
 */
#include "TestWorld.h"
#include "app/Options.h"
#include "app/RestartOnLoss.h"
#include "base/EventManager.h"
#include "engine/Scenes.h"

using namespace base;
using namespace engine;

class RestartOnLossTest : public TestWorld {
protected:
    int loads = 0;
    void SetUp() override {
        TestWorld::SetUp();
        // The component is made inside the loader, so each reloaded scene has its own to answer
        // the next loss.
        Scenes::Register("Run", [this] {
            ++loads;
            Create("RestartOnLoss")->AddComponent<RestartOnLoss>();
        });
        Scenes::LoadImmediately("Run");
    }
};

// The fall's end restarts the run through the restart button's reload event; the loss itself
// (the start of the fall) does not, and each load restarts once.
TEST_F(RestartOnLossTest, TheEndOfALostRunsFallReloadsTheRunOnce) {
    EventManager::DOAnimFailEvent(AnimFail::start);
    Step(30);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Traced("event", "OnReloadSceneEvent").empty());

    EventManager::DOAnimFailEvent(AnimFail::end);
    // The event is raised within the call above, before another frame; the load may take some
    // frames more.
    EXPECT_EQ(Traced("event", "OnReloadSceneEvent").size(), 1u);
    EXPECT_TRUE(StepUntil([&] { return loads == 2; }, 60));
    EXPECT_TRUE(Logged(LogLevel::Info, "The run is lost; restarting it"));

    // Were the first scene's component still listening, this would bring the events to 3, not 2.
    EventManager::DOAnimFailEvent(AnimFail::end);
    Step(30);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(Traced("event", "OnReloadSceneEvent").size(), 2u);
}

TEST(RestartOptionsTest, RestartAndPerRunAutoplayOptions) {
    auto r = app::ParseOptions({"--restart-on-loss", "--autoplay-lose-after", "20"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.restartOnLoss);
    // Giving a time to lose after turns autoplay on without its own flag.
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_DOUBLE_EQ(r.options.autoplayLoseAfter, 20.0);
    EXPECT_FALSE(app::ParseOptions({}).options.restartOnLoss);
    EXPECT_LT(app::ParseOptions({}).options.autoplayLoseAfter, 0.0);
    for (const char* bad : {"-1", "x", ""}) EXPECT_FALSE(app::ParseOptions({"--autoplay-lose-after", bad}).ok()) << bad;
}
