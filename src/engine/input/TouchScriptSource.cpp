/*
 * Plays a parsed touch script against the platform clock. Each Poll sends the commands that have
 * become due, in script order, to the touch, tap, text or key input, and next_ remembers where to
 * go on. A long frame may therefore deliver several commands at once.
 */
#include "engine/input/TouchScriptSource.h"

#include <utility>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"
#include "engine/input/TapInput.h"
#include "engine/input/TextInput.h"

namespace engine {

TouchScriptSource::TouchScriptSource(TouchScript script) : script_(std::move(script)) {}

void TouchScriptSource::Poll() {
    // Frame durations add up in floating point: 60 × (1/60) may fall a hair short of 1.
    constexpr double kTolerance = 1e-6;
    const double now = Time::platformTime();
    const auto& commands = script_.commands();
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Stopping at the first command not yet due is enough because the parser refuses decreasing
    // times. With the tolerance, a command at 1.0 still runs when the clock reads 0.9999999.
    while (next_ < commands.size() && commands[next_].time <= now + kTolerance) {
        const TouchCommand& cmd = commands[next_++];
        // On a 540 × 960 screen, (0.25, 0.5) becomes pixel (135, 480).
        glm::vec2 pixel = cmd.position * screen;
        switch (cmd.kind) {
            case TouchCommand::Kind::Down:
                Input::FingerDown(cmd.finger, pixel);
                // The press carries the script's time, not the frame's, so its moment doesn't
                // depend on the frame rate.
                TapInput::Press(cmd.time, pixel);
                break;
            case TouchCommand::Kind::Move:
                Input::FingerMove(cmd.finger, pixel);
                break;
            case TouchCommand::Kind::Up:
                Input::FingerUp(cmd.finger);
                break;
            case TouchCommand::Kind::Tap:
                // The model shows the lift one frame after the touch.
                Input::FingerDown(cmd.finger, pixel);
                Input::FingerUp(cmd.finger);
                TapInput::Press(cmd.time, pixel);
                break;
            case TouchCommand::Kind::Type:
                TextInput::Type(cmd.text);
                break;
            case TouchCommand::Kind::Backspace:
                TextInput::Backspace();
                break;
            case TouchCommand::Kind::Key:
                PointerInput::KeyDown(cmd.key);
                break;
        }
    }
}

}  // namespace engine
