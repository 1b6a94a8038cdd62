#include <cmath>

#include "TestWorld.h"
#include "base/EventManager.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/PointerInput.h"
#include "ui/BackClosable.h"
#include "ui/PauseMenu.h"

using namespace base;
using namespace ui;
using namespace engine;

namespace {
class PauseMenuTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Application::ReportFocus(true);
        menu = Create("Pause")->AddComponent<PauseMenu>();
        menu->toSongs = [this] { ++songs; };
        Step();
    }
    void TearDown() override {
        Application::ReportFocus(true);
        TestWorld::TearDown();
    }
    PauseMenu* menu = nullptr;
    int songs = 0;
};
}  // namespace

// Only a run that is on pauses: not before its first tap, not once it is lost. Paused, both
// clocks and the mixer hold; Resume lets them go on from where they stood.
TEST_F(PauseMenuTest, OnlyARunThatIsOnPausesAndTheClocksHoldUntilResume) {
    PointerInput::KeyDown(NavKey::Pause);
    Step();
    EXPECT_FALSE(menu->paused()) << "paused before the run started";
    EventManager::DOPlayerStartEvent();
    PointerInput::KeyDown(NavKey::Pause);
    Step();
    ASSERT_TRUE(menu->paused());
    EXPECT_TRUE(Time::paused());
    EXPECT_TRUE(AudioMixer::Get().paused());
    const double game = Time::timeExact(), real = Time::realtimeSinceStartup(), platform = Time::platformTime();
    Step(30);
    EXPECT_EQ(Time::timeExact(), game);
    EXPECT_EQ(Time::realtimeSinceStartup(), real);
    EXPECT_NEAR(Time::platformTime() - platform, 0.5, 1e-9) << "the platform's clock goes on";
    // The pause key again resumes after the count-in (3, 2, 1), all of it with the clocks
    // standing.
    PointerInput::KeyDown(NavKey::Pause);
    Step();
    EXPECT_FALSE(menu->paused());
    EXPECT_TRUE(menu->countingIn());
    const int countInFrames = static_cast<int>(std::lround(3 * PauseMenu::kCountInStepSeconds * 60.0));
    Step(countInFrames - 2);
    EXPECT_TRUE(Time::paused()) << "the clocks went on before the count-in ended";
    EXPECT_EQ(Time::timeExact(), game);
    Step(2);
    EXPECT_FALSE(menu->countingIn());
    EXPECT_FALSE(Time::paused());
    EXPECT_FALSE(AudioMixer::Get().paused());
    Step();
    EXPECT_NEAR(Time::timeExact() - game, 1.0 / 60.0, 1e-6) << "the run goes on from where it stood";
    EventManager::DOAnimFailEvent(AnimFail::start);
    PointerInput::KeyDown(NavKey::Pause);
    Step();
    EXPECT_FALSE(menu->paused()) << "paused a run already lost";
}

// Losing the window's focus pauses a run that is on; getting it back does not resume it (the
// player does, with Resume); Songs resumes the clocks and goes back to the list.
TEST_F(PauseMenuTest, FocusLossPausesAndSongsLeavesWithTheClocksRunning) {
    EventManager::DOPlayerStartEvent();
    Step();
    Application::ReportFocus(false);
    Step();
    ASSERT_TRUE(menu->paused());
    Application::ReportFocus(true);
    Step(3);
    EXPECT_TRUE(menu->paused());
    menu->Songs();
    EXPECT_EQ(songs, 1);
    EXPECT_FALSE(Time::paused());
    EXPECT_FALSE(AudioMixer::Get().paused());
}

// A scene that ends while paused (its objects destroyed) leaves the clocks running.
TEST_F(PauseMenuTest, LeavingThePausedSceneLetsTheClocksGo) {
    EventManager::DOPlayerStartEvent();
    menu->Pause();
    ASSERT_TRUE(Time::paused());
    Destroy(menu->gameObject());
    Step();
    EXPECT_FALSE(Time::paused());
    EXPECT_FALSE(AudioMixer::Get().paused());
}

// The count-in shows 3, 2, 1, one number per step; pausing again (the pause key, or the back
// key, which closes the count-in like a panel) stops it with the clocks still standing, and the
// next Resume counts in from 3 again.
TEST_F(PauseMenuTest, TheCountInShowsThreeTwoOneAndPausingAgainStopsIt) {
    EventManager::DOPlayerStartEvent();
    Step();
    const double game = Time::timeExact();
    for (NavKey again : {NavKey::Pause, NavKey::Back}) {
        SCOPED_TRACE(static_cast<int>(again));
        menu->Pause();
        ASSERT_TRUE(menu->paused());
        menu->Resume();
        ASSERT_TRUE(menu->countingIn());
        Step(static_cast<int>(PauseMenu::kCountInStepSeconds * 60.0) + 1);
        // The run's back key closes the topmost panel; the count-in is one.
        if (again == NavKey::Back)
            EXPECT_TRUE(BackClosable::CloseTopmost());
        else
            PointerInput::KeyDown(again);
        Step();
        EXPECT_TRUE(menu->paused());
        EXPECT_FALSE(menu->countingIn());
        EXPECT_TRUE(Time::paused());
        menu->Resume();
        Step(static_cast<int>(std::lround(3 * PauseMenu::kCountInStepSeconds * 60.0)) + 1);
        EXPECT_FALSE(Time::paused());
        EXPECT_FALSE(menu->countingIn());
    }
    std::vector<int> shown;
    for (const auto& r : Traced("app", "count-in")) shown.push_back(r["args"][0].get<int>());
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 3, 2, 1, 3, 2, 3, 2, 1}));
    EXPECT_NEAR(Time::timeExact() - game, 2.0 / 60.0, 1e-6) << "the game's clock ran during a count-in";
}
