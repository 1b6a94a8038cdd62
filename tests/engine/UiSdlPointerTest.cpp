#include <SDL.h>

#include "TestWorld.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/sdl/SdlPixels.h"
#include "engine/platform/sdl/SdlPointerEvents.h"

using namespace engine;

TEST_F(TestWorld, SdlPointerEventsReachThePointerHookForOneFrame) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 12;
    e.motion.y = 34;
    sdl::HandlePointerEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl::HandlePointerEvent(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_PAGEDOWN;
    sdl::HandlePointerEvent(e);
    // Nothing shows before the frame takes the events in.
    EXPECT_FALSE(PointerInput::hoverPosition());
    Step();
    EXPECT_EQ(PointerInput::hoverPosition(), glm::vec2(12, 34));
    EXPECT_FLOAT_EQ(PointerInput::wheelSteps(), -2.0f);
    EXPECT_TRUE(PointerInput::KeyPressed(NavKey::PageDown));
    EXPECT_FALSE(PointerInput::KeyPressed(NavKey::Home));
    // Touches that SDL mirrors as mouse motion do not move the hover; leaving the window clears it.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = 99;
    sdl::HandlePointerEvent(e);
    Step();
    EXPECT_EQ(PointerInput::hoverPosition(), glm::vec2(12, 34));
    EXPECT_FLOAT_EQ(PointerInput::wheelSteps(), 0.0f);
    EXPECT_FALSE(PointerInput::KeyPressed(NavKey::PageDown));
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    sdl::HandlePointerEvent(e);
    Step();
    EXPECT_FALSE(PointerInput::hoverPosition());
}

// Mouse positions come in window points; the screen, the UI and the touch model count drawable
// pixels, which a HiDPI screen has more of. Unknown sizes leave a position as it is.
TEST(SdlPixels, WindowPointsMapToDrawablePixels) {
    struct Case {
        glm::vec2 points;
        glm::ivec2 window, drawable;
        glm::vec2 pixels;
    };
    for (const Case& c : {Case{{100, 50}, {640, 360}, {1280, 720}, {200, 100}},
                          Case{{639, 359}, {640, 360}, {1280, 720}, {1278, 718}},
                          Case{{10, 10}, {800, 600}, {800, 600}, {10, 10}},
                          Case{{30, 40}, {1000, 500}, {1500, 750}, {45, 60}},
                          Case{{7, 8}, {0, 0}, {1280, 720}, {7, 8}},
                          Case{{7, 8}, {640, 360}, {0, 0}, {7, 8}}})
        EXPECT_EQ(sdl::PointsToPixels(c.points, c.window, c.drawable), c.pixels)
            << c.window.x << "x" << c.window.y << " -> " << c.drawable.x << "x" << c.drawable.y;
}
