#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/PointerInput.h"

namespace engine {

/// One line of a touch script.
struct TouchCommand {
    /// What the line does.
    enum class Kind {
        /// A finger touches the screen.
        Down,
        /// A finger that is down moves.
        Move,
        /// A finger that is down is lifted.
        Up,
        /// A finger touches the screen and is lifted a frame later.
        Tap,
        /// A key is pressed (`key back`, `key pause`).
        Key,
        /// Text is typed (`text`).
        Type,
        /// Backspace is pressed.
        Backspace,
    };
    /// Real seconds since start at which the command is due.
    double time = 0.0;
    Kind kind = Kind::Down;
    /// Finger id in the touch model (0 unless the line names one).
    int finger = 0;
    /// Fractions of the screen's width and height from the top-left (unused by Up).
    glm::vec2 position{0.0f};
    /// The key of a Key line.
    NavKey key = NavKey::Back;
    /// Line of the script, counting from 1.
    int line = 0;
    /// What a Type line types: its words after "type", joined by single spaces.
    std::string text;
};

/// A scripted sequence of finger commands, one per line:
///
///     # comment            (anything after '#' is ignored; blank lines too)
///     1.0 down 0.25 0.5    (time in real seconds, then the command)
///     1.2 move 0.3 0.5
///     2.5 up
///     3.0 tap 0.5 0.9      (down, then up one frame later)
///     4.0 tap left         (left = 0.25 0.5, right = 0.75 0.5)
///     5.0 down right finger 1
///     6.0 key back         (a key press: back (Escape), pause (P), backspace, up, down, left,
///                           right, tab, backtab, enter, space, pageup, pagedown, home, end)
///     6.5 type two words   (typed text, as from a keyboard)
///
/// Positions are fractions 0..1 of the screen from the top-left. Times must not decrease from one
/// line to the next. `finger N` (0..99) picks the finger; without it the line uses finger 0. A down
/// or tap needs its finger to be up, a move or up needs it to be down.
class TouchScript {
public:
    /// Largest finger id a script may name.
    static constexpr int MaxFinger = 99;

    /// Parses a script; on a malformed line returns nothing and sets error to "line N: why".
    static std::optional<TouchScript> Parse(std::string_view text, std::string& error);
    /// Reads and parses a script file; the error names the file.
    static std::optional<TouchScript> Load(const std::string& path, std::string& error);

    /// The commands in order.
    const std::vector<TouchCommand>& commands() const { return commands_; }

private:
    std::vector<TouchCommand> commands_;
};

}  // namespace engine
