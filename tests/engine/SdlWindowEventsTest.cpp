/*
 * Builds SDL events by hand, with no window or event loop, and checks which WindowAction
 * ClassifyWindowEvent gives each one. Window and Key return finished events by value, so each
 * expectation passes its own event and nothing is carried over between them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/sdl/SdlWindowEvents.h"

using engine::sdl::ClassifyWindowEvent;
using engine::sdl::WindowAction;

namespace {
SDL_Event Window(Uint8 what) {
    SDL_Event e;
    // SDL_Event is a union, so the whole of it is zeroed first: fields not set here, such as the
    // window id, then read as zero instead of leftover stack bytes.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}
}  // namespace

TEST(SdlWindowEventsTest, WindowMattersAreSortedOut) {
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_EQ(ClassifyWindowEvent(quit), WindowAction::Quit);
    EXPECT_EQ(ClassifyWindowEvent(Window(SDL_WINDOWEVENT_CLOSE)), WindowAction::Quit);
    EXPECT_EQ(ClassifyWindowEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowAction::Resized);
    EXPECT_EQ(ClassifyWindowEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST)), WindowAction::None);
    EXPECT_EQ(ClassifyWindowEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F11)), WindowAction::ToggleFullscreen);
    // Holding F11 toggles once; the arrows are the touch mapping's.
    EXPECT_EQ(ClassifyWindowEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F11, 1)), WindowAction::None);
    EXPECT_EQ(ClassifyWindowEvent(Key(SDL_KEYUP, SDL_SCANCODE_F11)), WindowAction::None);
    EXPECT_EQ(ClassifyWindowEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)), WindowAction::None);
}
