/*
 * Dates presses to the millisecond instead of to the frame and pushes them to TapInput. BeginBatch
 * records the ticks of the current and the previous batch, and Handle passes each press's stamp
 * through MomentOf, which reads both. BeginBatch therefore runs before the batch's events are
 * handled, and platform time must not have moved on to the new frame by then.
 */
#include "engine/platform/sdl/SdlTaps.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/input/TapInput.h"
#include "engine/platform/sdl/SdlPixels.h"
#include "engine/ui/UiFocus.h"

namespace engine::sdl {

void SdlTaps::BeginBatch() {
    const std::uint32_t now = SDL_GetTicks();
    // Read before batchTicks_ is overwritten. The first batch has no predecessor and uses now for
    // both, so its presses are dated at platform time itself.
    previousBatchTicks_ = started_ ? batchTicks_ : now;
    batchTicks_ = now;
    started_ = true;
}

double SdlTaps::MomentOf(std::uint32_t stamp) const {
    // Platform time now stands at the previous batch (the last frame's start); an event stamped
    // after that batch happened that much later, within this batch.
    const auto since = static_cast<std::int64_t>(stamp) - static_cast<std::int64_t>(previousBatchTicks_);
    // With batches at 1000 and 1016 the span is 16: a stamp of 1010 adds 0.010 s, while 990 gives
    // -10 and is held to 0. Signed 64-bit values keep that -10 from wrapping round.
    const auto span = static_cast<std::int64_t>(batchTicks_) - static_cast<std::int64_t>(previousBatchTicks_);
    return Time::platformTime() + static_cast<double>(std::clamp<std::int64_t>(since, 0, span)) / 1000.0;
}

void SdlTaps::Handle(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can mirror a touch as a mouse button; the finger event pushes that press
            // already, so taking both would count it twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            TapInput::Press(MomentOf(event.button.timestamp),
                            MousePixels(event.button.windowID, event.button.x, event.button.y));
            return;
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Finger positions are fractions of the window: x = 0.5 on a screen 1080 wide becomes
            // 540.
            TapInput::Press(MomentOf(event.tfinger.timestamp),
                            glm::vec2(event.tfinger.x * static_cast<float>(Screen::width()),
                                      event.tfinger.y * static_cast<float>(Screen::height())));
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button != SDL_CONTROLLER_BUTTON_A) return;
            if (auto at = UiFocus::FocusedPoint()) TapInput::Press(MomentOf(event.cbutton.timestamp), *at);
            return;
        case SDL_KEYDOWN: {
            const SDL_Scancode key = event.key.keysym.scancode;
            if (event.key.repeat != 0) return;
            if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_SPACE)
                TapInput::Press(MomentOf(event.key.timestamp));
            return;
        }
        default:
            return;
    }
}

}  // namespace engine::sdl
