#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/sdl/SdlGamepads.h"

union SDL_Event;

namespace engine::sdl {

/// Maps the window's input events onto fingers of the touch model.
///
/// - Touch-screen fingers: normalised coordinates × the screen size; each SDL finger gets the
///   smallest free model id from FirstTouchFinger up, for as long as it is down.
/// - The left mouse button is finger MouseFinger; mouse events that SDL makes up from touches
///   (and touches made up from the mouse) are ignored, so one contact is never seen twice.
/// - The Left and Right arrow keys are fingers LeftKeyFinger and RightKeyFinger that touch the
///   screen at a quarter and three quarters of its width, half its height, and lift on release;
///   key repeats are ignored. While a menu or panel is up (UiFocus::HasControls when the key
///   goes down) they push the Left and Right navigation keys instead, repeats included, which
///   move the focus.
/// - Game pads: the d-pad's and the shoulder buttons' left and right hold the arrow keys' fingers
///   (a side's finger is down while any key or button of that side is held, on any pad), the
///   d-pad's only while no menu is up, like the keys; A pushes Enter (press the focused control),
///   B pushes Back, the d-pad's up and down push Up and Down, and Start pushes Pause. Pads
///   plugged in at any time are opened; an unplugged pad lets go of what it held.
class SdlInput {
public:
    /// Model id of the left mouse button.
    static constexpr int MouseFinger = 0;
    /// Model id of the Left arrow key.
    static constexpr int LeftKeyFinger = 1;
    /// Model id of the Right arrow key.
    static constexpr int RightKeyFinger = 2;
    /// First model id given to touch-screen fingers.
    static constexpr int FirstTouchFinger = 3;

    /// Feeds one event to the touch model; true when the event was one of the mapped inputs.
    bool Handle(const SDL_Event& event);
    /// The game pads this input has open.
    SdlGamepads& pads() { return pads_; }

private:
    struct TouchFinger {
        std::int64_t touchId;
        std::int64_t fingerId;
        int modelId;
    };
    const TouchFinger* FindTouch(std::int64_t touchId, std::int64_t fingerId) const;
    bool HandleTouch(const SDL_Event& event);
    bool HandleMouse(const SDL_Event& event);
    bool HandleKey(const SDL_Event& event);
    bool HandlePadButton(const SDL_Event& event);

    // What holds a side down: the keyboard (source -1) or a pad's button.
    struct Holder {
        std::int32_t source;
        int button;
        bool operator==(const Holder&) const = default;
    };
    // A side key or d-pad button went down or up: a hold in the run, a focus move on a menu.
    void Side(int side, Holder holder, bool down, bool repeat);
    void Press(int side, Holder holder);
    void Release(int side, Holder holder);
    void ReleaseSource(std::int32_t source);

    std::vector<TouchFinger> touches_;
    bool mouseDown_ = false;
    // Holders of the left (0) and right (1) side.
    std::vector<Holder> held_[2];
    SdlGamepads pads_;
};

}  // namespace engine::sdl
