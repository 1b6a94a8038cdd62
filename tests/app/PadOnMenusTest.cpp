#include <SDL.h>

#include "../engine/SdlEvents.h"
#include "TestWorld.h"
#include "app/TunnelMenus.h"
#include "base/EventManager.h"
#include "engine/GameObject.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/ui/UiFocus.h"

using namespace engine;
using namespace sdltest;

class PadOnMenusTest : public TestWorld {};

// The run's own menus with a pad: once the game-over menu is in, A presses Restart (the first
// of its buttons), and the d-pad reaches the others (Songs next, as the settings here give no
// rating or more-games page, which leaves those two buttons out).
TEST_F(PadOnMenusTest, APadRestartsTheRunFromTheGameOverMenu) {
    app::BuildTunnelMenus();
    Step();
    EXPECT_EQ(UiFocus::focused(), nullptr) << "no menu is in before the intro has ended";

    base::EventManager::DOAnimFailEvent(base::AnimFail::end);
    StepSeconds(1.2);
    ASSERT_NE(UiFocus::focused(), nullptr);
    EXPECT_EQ(UiFocus::focused()->name(), "ButtonRestart");
    sdl::SdlInput pad;
    pad.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    Step();
    EXPECT_EQ(UiFocus::focused()->name(), "ButtonSongs");
    pad.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP));
    Step();
    EXPECT_EQ(UiFocus::focused()->name(), "ButtonRestart");

    pad.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    pad.Handle(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    // The press animation runs, then the restart button raises the reload event.
    EXPECT_TRUE(StepUntil([&] { return !Traced("event", "OnReloadSceneEvent").empty(); }, 60));
}
