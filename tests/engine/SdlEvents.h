/*
 * Makes SDL events in memory, so that input mapping can be tested without a device or window. Each
 * builder starts from a zeroed event and fills in only some fields; Fingers goes the other way and
 * turns the resulting touches into one string to compare.
 */
#pragma once
// SDL events made by hand for the input mapping tests, and the touch model written as text.
#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/input/Input.h"

namespace sdltest {
inline SDL_Event Blank(Uint32 type) {
    // SDL_Event is a union, so all its bytes are cleared before the type is set; fields a builder
    // leaves out then read as zero.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e = Blank(type);
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e = Blank(SDL_MOUSEMOTION);
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e = Blank(type);
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e = Blank(type);
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

inline std::string Fingers() {
    // The phase value is used as an index, so the names must keep the order of the enum.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
    std::string out;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        if (!out.empty()) out += " ";
        // Two touches read like "0:Began@10,20 1:Moved@30,40", with fractions of a pixel cut off.
        out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
               std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

inline SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 1) {
    SDL_Event e = Blank(type);
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event PadDevice(Uint32 type, Sint32 which) {
    SDL_Event e = Blank(type);
    // In SDL this is a device index for an added pad but an instance id for a removed one.
    e.cdevice.which = which;
    return e;
}
}  // namespace sdltest
