#pragma once
#include <cstdint>

union SDL_Event;

namespace engine::sdl {

/// Pushes the window's presses to TapInput with the moment they happened: the left mouse
/// button, touch-screen fingers, a pad's A (at the focused button) and the Select keys (Enter,
/// keypad Enter, Space; repeats ignored).
///
/// SDL stamps events in milliseconds; a press's moment is the platform time of the last frame's
/// start (when the previous batch of events was taken) plus the time from then to its stamp.
class SdlTaps {
public:
    /// Starts a batch of events (before the frame's events are handled).
    void BeginBatch();
    /// Pushes the press an event is, if any.
    void Handle(const SDL_Event& event) const;

private:
    double MomentOf(std::uint32_t stamp) const;
    std::uint32_t batchTicks_ = 0;
    std::uint32_t previousBatchTicks_ = 0;
    bool started_ = false;
};

}  // namespace engine::sdl
