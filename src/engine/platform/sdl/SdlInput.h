#pragma once
#include <cstdint>
#include <vector>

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
///   key repeats are ignored.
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

    std::vector<TouchFinger> touches_;
    bool mouseDown_ = false;
    bool leftDown_ = false;
    bool rightDown_ = false;
};

}  // namespace engine::sdl
