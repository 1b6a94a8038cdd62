#include <SDL.h>

#include <string>
#include <vector>

#include "SdlEvents.h"
#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiFocus.h"

using namespace engine;
using engine::sdl::SdlInput;
using namespace sdltest;

namespace {
// A clickable element that is not an engine Button (like the run's press-animated buttons).
class Clickable : public Component, public PointerHandler {
public:
    std::vector<std::string>* heard = nullptr;
    void OnPointerClick() override { heard->push_back(gameObject()->name()); }
};

class SdlGamepadTest : public UiFixture {
protected:
    void Pad(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 1) {
        EXPECT_TRUE(input.Handle(PadButton(type, button, pad)));
    }
    void PressA(SDL_JoystickID pad = 1) {
        Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, pad);
        Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, pad);
        Step(3);
    }
    // The d-pad pushes a navigation key, which the next frame's focus step acts on.
    void Dpad(SDL_GameControllerButton button) {
        Pad(SDL_CONTROLLERBUTTONDOWN, button);
        Pad(SDL_CONTROLLERBUTTONUP, button);
        Step();
    }
    Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 at) {
        auto* button = Picture(name, parent, {100, 60}, at)->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    SdlInput input;
    std::vector<std::string> clicks;
};
}  // namespace

TEST_F(SdlGamepadTest, PadSidesHoldTheArrowKeysFingersWhileAnyOfTheirButtonsIsHeld) {
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Step();
    EXPECT_EQ(Fingers(), "1:Began@135,480");
    // The shoulder, the keyboard and a second pad hold the same side; it lifts with the last one.
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2);
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Step();
    EXPECT_EQ(Fingers(), "1:Stationary@135,480");
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    input.Handle(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Step();
    EXPECT_EQ(Fingers(), "1:Stationary@135,480");
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2);
    Step();
    EXPECT_EQ(Fingers(), "1:Ended@135,480");
    // The right side, and a release never pressed that changes nothing.
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Step();
    EXPECT_EQ(Fingers(), "2:Began@405,480");
    Step();
    EXPECT_EQ(Fingers(), "2:Ended@405,480");
    // Buttons without a meaning are not mapped.
    EXPECT_FALSE(input.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)));
}

TEST_F(SdlGamepadTest, AnUnpluggedPadLetsGoOfWhatItHeld) {
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 5);
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 6);
    Step();
    EXPECT_EQ(Fingers(), "2:Began@405,480 1:Began@135,480");
    // SDL may send no button release for a pad that is pulled out.
    EXPECT_TRUE(input.Handle(PadDevice(SDL_CONTROLLERDEVICEREMOVED, 5)));
    Step();
    EXPECT_EQ(Fingers(), "2:Ended@405,480 1:Stationary@135,480");
}

TEST_F(SdlGamepadTest, APressesTheFocusedButtonAndTheDpadMovesTheFocus) {
    // A column of three buttons; the second canvas group is not interactable at first.
    MakeButton("Top", nullptr, {0, 200});
    MakeButton("Middle", nullptr, {0, 0});
    auto* group = Element("Group", nullptr, {540, 200}, {0, -200})->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("Bottom", group->transform(), {0, 0});
    group->interactable = false;
    Step();

    PressA();
    Dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PressA();
    // At the last button a further step down is left for the scroll views.
    Dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(PointerInput::KeyPressed(NavKey::Down));
    Step();
    group->interactable = true;
    Dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PressA();
    Dpad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Dpad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    PressA();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Middle", "Bottom", "Top"}));
}

TEST_F(SdlGamepadTest, FocusStaysOnTheTopCanvasAndAPressesNothingWithoutButtons) {
    PressA();
    EXPECT_EQ(Fingers(), "");
    EXPECT_EQ(UiFocus::focused(), nullptr);

    MakeButton("Below", nullptr, {0, 0});
    // Any pointer handler counts; a graphic without one (a cover) does not.
    Picture("Cover", nullptr, {540, 100}, {0, -400});
    Picture("Other", nullptr, {100, 60}, {0, -200})->gameObject()->AddComponent<Clickable>()->heard = &clicks;
    auto* over = Create("Over")->AddComponent<Canvas>();
    over->referenceResolution = {540.0f, 960.0f};
    over->sortingOrder = 5;
    MakeButton("Dialog", over->transform(), {0, -300});
    Step();
    PressA();
    // The dialog closes: focus falls back to the first button of what is on top now.
    over->gameObject()->SetActive(false);
    PressA();
    Dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PressA();
    EXPECT_FALSE(UiFocus::Move(1));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog", "Below", "Other"}));
}

// The focus frame shows while the pad is used and goes away at a click or a touch.
TEST_F(SdlGamepadTest, AnyPadButtonShowsTheFocusAndATouchOrAClickHidesIt) {
    MakeButton("Only", nullptr, {0, 0});
    Step();
    EXPECT_FALSE(UiFocus::shown());
    for (SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}) {
        SCOPED_TRACE(static_cast<int>(b));
        Pad(SDL_CONTROLLERBUTTONDOWN, b);
        EXPECT_TRUE(UiFocus::shown());
        Pad(SDL_CONTROLLERBUTTONUP, b);
        EXPECT_TRUE(UiFocus::shown());
        input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
        EXPECT_FALSE(UiFocus::shown());
        input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    }
    // Even a button the game does not use.
    input.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    EXPECT_TRUE(UiFocus::shown());
    input.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_FALSE(UiFocus::shown());
}

// A real pad through SDL's game controller interface: a virtual one, plugged in while the
// input runs, its buttons read back as controller events, then pulled out.
TEST_F(SdlGamepadTest, APadPluggedInWhileRunningIsOpenedAndRead) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    auto pump = [this] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.Handle(e);
    };
    pump();
    const std::size_t before = input.pads().count();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(input.pads().count(), before + 1);

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    pump();
    Step();
    EXPECT_EQ(Fingers(), "2:Began@405,480");

    SDL_JoystickDetachVirtual(index);
    pump();
    Step();
    EXPECT_EQ(Fingers(), "2:Ended@405,480");
    EXPECT_EQ(input.pads().count(), before);
    input.pads().CloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
