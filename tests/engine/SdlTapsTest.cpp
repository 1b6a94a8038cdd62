/*
 * Feeds hand-stamped SDL events to SdlTaps and checks which come out of TapInput as presses, when
 * and where. Two BeginBatch calls set the span the stamps are read against, then the events go
 * through Handle and a Step makes the presses readable. They are matched in order against the
 * cases marked as counted.
 */
#include <SDL.h>

#include <thread>

#include "SdlEvents.h"
#include "TestWorld.h"
#include "engine/Time.h"
#include "engine/input/TapInput.h"
#include "engine/platform/sdl/SdlTaps.h"

using namespace engine;
using namespace sdltest;

namespace {
// SDL's event types share the place of their timestamp, so `common` sets it for keys, buttons and
// fingers alike.
SDL_Event Stamped(SDL_Event event, Uint32 ticks) {
    event.common.timestamp = ticks;
    return event;
}
}  // namespace

class SdlTapsTest : public TestWorld {};

// A press's moment is the last frame's start (where platform time stands while events are
// taken) plus its stamp's distance from the batch before, kept within the batch.
TEST_F(SdlTapsTest, PressesKeepTheMomentSdlStampedOnThem) {
    Step(30);
    const double frameStart = Time::platformTime();
    sdl::SdlTaps taps;
    // The first call starts SDL's tick clock if nothing has yet; after the 40 ms sleep `before -
    // 30` then cannot wrap below zero.
    SDL_GetTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    taps.BeginBatch();
    const Uint32 before = SDL_GetTicks();
    // Makes the batch long enough that the latest stamp, before + 35, still falls inside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    taps.BeginBatch();
    struct Case {
        SDL_Event event;
        bool counted;
        double moment;
        bool positioned;
    };
    const std::vector<Case> cases = {
        {Stamped(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), before + 12), true, frameStart + 0.012, false},
        {Stamped(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), before + 20), true, frameStart + 0.020, false},
        {Stamped(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), before + 25), true, frameStart + 0.025, false},
        {Stamped(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1), before + 26), false, 0.0, false},
        {Stamped(Key(SDL_KEYUP, SDL_SCANCODE_SPACE), before + 27), false, 0.0, false},
        {Stamped(Key(SDL_KEYDOWN, SDL_SCANCODE_A), before + 28), false, 0.0, false},
        {Stamped(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), before + 30), true, frameStart + 0.030, true},
        {Stamped(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), before + 30), false, 0.0, false},
        {Stamped(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), before + 35), true, frameStart + 0.035, true},
        {Stamped(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.25f, SDL_MOUSE_TOUCHID), before + 35), false, 0.0, false},
        // A stamp from before the last batch counts from its start.
        {Stamped(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), before - 30), true, frameStart, false},
    };
    for (const Case& c : cases) taps.Handle(c.event);
    Step();
    const auto& seen = TapInput::taps();
    std::size_t next = 0;
    for (const Case& c : cases) {
        if (!c.counted) continue;
        ASSERT_LT(next, seen.size());
        // `before` may be a millisecond past the batch's own reading.
        EXPECT_NEAR(seen[next].moment, c.moment, 0.0011) << next;
        EXPECT_EQ(seen[next].position.has_value(), c.positioned) << next;
        ++next;
    }
    // An event wrongly taken as a press would leave `seen` longer than the counted cases.
    EXPECT_EQ(next, seen.size());
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(*seen[3].position, glm::vec2(10.0f, 20.0f));
    // Finger positions are fractions of the 540 x 960 headless screen: 0.5 * 540 = 270 and 0.25 *
    // 960 = 240.
    EXPECT_EQ(*seen[4].position, glm::vec2(270.0f, 240.0f));
    Step();
    EXPECT_TRUE(TapInput::taps().empty()) << "each press is seen in one frame";
}
