#include <SDL.h>

#include <cstring>
#include <string>

#include "SdlEvents.h"
#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"

using namespace engine;
using engine::sdl::SdlInput;
using namespace sdltest;

class SdlInputTest : public TestWorld {
protected:
    SdlInput input;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsFingerZero) {
    EXPECT_TRUE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)));
    Step();
    EXPECT_EQ(Fingers(), "0:Began@10,20");
    EXPECT_TRUE(input.Handle(MouseMotion(30, 40)));
    Step();
    EXPECT_EQ(Fingers(), "0:Moved@30,40");
    EXPECT_TRUE(input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 35, 45)));
    Step();
    EXPECT_EQ(Fingers(), "0:Ended@35,45");
    // Other buttons and moves without the button held are no touches.
    EXPECT_FALSE(input.Handle(MouseMotion(50, 50)));
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)));
    Step();
    EXPECT_EQ(Fingers(), "");
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(input.Handle(MouseMotion(30, 40, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    // And so are touches made up from the mouse.
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    Step();
    EXPECT_EQ(Fingers(), "");
}

TEST_F(SdlInputTest, TouchFingersUseScreenPixelsAndTheirOwnIds) {
    // Headless screen 540 x 960.
    EXPECT_TRUE(input.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f)));
    EXPECT_TRUE(input.Handle(Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.9f)));
    Step();
    EXPECT_EQ(Fingers(), "3:Began@270,240 4:Began@54,864");
    input.Handle(Finger(SDL_FINGERMOTION, 1002, 0.2f, 0.9f));
    input.Handle(Finger(SDL_FINGERUP, 1001, 0.75f, 0.25f));
    Step();
    EXPECT_EQ(Fingers(), "3:Ended@405,240 4:Moved@108,864");
    // A new finger takes the freed id; the same SDL finger id on another device is another finger.
    input.Handle(Finger(SDL_FINGERDOWN, 1003, 0.0f, 0.0f));
    input.Handle(Finger(SDL_FINGERDOWN, 1002, 1.0f, 1.0f, 2));
    Step();
    EXPECT_EQ(Fingers(), "4:Stationary@108,864 3:Began@0,0 5:Began@540,960");
    // Moves and lifts of fingers never seen going down are ignored.
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)));
}

TEST_F(SdlInputTest, ArrowKeysHoldAFingerOnTheirHalfAndRepeatsAreIgnored) {
    EXPECT_TRUE(input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)));
    Step();
    EXPECT_EQ(Fingers(), "1:Began@135,480");
    EXPECT_TRUE(input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 1)));
    EXPECT_TRUE(input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)));
    Step();
    EXPECT_EQ(Fingers(), "1:Stationary@135,480 2:Began@405,480");
    input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, 1));
    input.Handle(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Step();
    EXPECT_EQ(Fingers(), "1:Ended@135,480 2:Stationary@405,480");
    input.Handle(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Step(2);
    EXPECT_EQ(Fingers(), "");
    // A quick press and release between two frames is still one whole touch.
    input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    input.Handle(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Step();
    EXPECT_EQ(Fingers(), "2:Began@405,480");
    Step();
    EXPECT_EQ(Fingers(), "2:Ended@405,480");
    // Other keys are not mapped.
    EXPECT_FALSE(input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_UP)));
    EXPECT_FALSE(input.Handle(Blank(SDL_QUIT)));
}
