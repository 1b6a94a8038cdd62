/*
 * Turns script text into a list of timed commands, stopping at the first bad line. Parse cuts the
 * text into lines and words, ParseLine checks one line by itself, and Parse then checks it against
 * the fingers held down by earlier lines. The helpers report a fault by throwing LineError, which
 * Parse catches and turns into an error text with the line number. Load does the same for a file
 * and puts its path in front of the error.
 */
#include "engine/input/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "engine/Files.h"

namespace engine {
namespace {
struct LineError {
    std::string text;
};

// The words are views into the line, so they hold only while the script text lives; whatever a
// command keeps is copied out of them.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be a number: "1.5x" stops before the x and is refused, and so are "inf" and
// "nan", which from_chars itself accepts.
std::optional<double> Number(std::string_view token) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view token) {
    return "'" + std::string(token) + "'";
}

float Fraction(std::string_view token) {
    auto value = Number(token);
    if (!value) throw LineError{Quoted(token) + " is not a number"};
    if (*value < 0.0 || *value > 1.0) throw LineError{"position " + std::string(token) + " is outside 0..1"};
    return static_cast<float>(*value);
}

// Reads the position at tokens[i...]; returns the index after it.
size_t ReadPosition(const std::vector<std::string_view>& tokens, size_t i, std::string_view command, glm::vec2& out) {
    if (i < tokens.size() && tokens[i] == "left") {
        out = {0.25f, 0.5f};
        return i + 1;
    }
    if (i < tokens.size() && tokens[i] == "right") {
        out = {0.75f, 0.5f};
        return i + 1;
    }
    // Testing the second word as well makes "down 0.5 finger 1" report a missing position instead
    // of complaining that 'finger' is not a number.
    if (i + 1 >= tokens.size() || tokens[i] == "finger" || tokens[i + 1] == "finger")
        throw LineError{Quoted(command) + " needs a position: x y (fractions 0..1), left or right"};
    out = {Fraction(tokens[i]), Fraction(tokens[i + 1])};
    return i + 2;
}

// Needs at least one token, which Parse ensures by skipping blank lines. The kinds that take a
// finger share the code at the end; type and key lines return early and keep finger 0.
TouchCommand ParseLine(const std::vector<std::string_view>& tokens, double previousTime) {
    TouchCommand cmd;
    auto time = Number(tokens[0]);
    if (!time) throw LineError{Quoted(tokens[0]) + " is not a time in seconds"};
    if (*time < 0.0) throw LineError{"time " + std::string(tokens[0]) + " is negative"};
    // Equal times pass, so several commands can be due at the same moment and keep their script
    // order.
    if (*time < previousTime) throw LineError{"time " + std::string(tokens[0]) + " is earlier than the line before"};
    cmd.time = *time;
    if (tokens.size() < 2) throw LineError{"a time needs a command after it (down, move, up, tap or key)"};
    std::string_view name = tokens[1];
    size_t i = 2;
    if (name == "down") {
        cmd.kind = TouchCommand::Kind::Down;
    } else if (name == "move") {
        cmd.kind = TouchCommand::Kind::Move;
    } else if (name == "up") {
        cmd.kind = TouchCommand::Kind::Up;
    } else if (name == "tap") {
        cmd.kind = TouchCommand::Kind::Tap;
    } else if (name == "type") {
        if (tokens.size() < 3) throw LineError{"'type' needs the text to type"};
        cmd.kind = TouchCommand::Kind::Type;
        // Runs of blanks between words shrink to one space, and a '#' can't be typed because Parse
        // has already cut the line there.
        for (size_t k = 2; k < tokens.size(); ++k) cmd.text += (k > 2 ? " " : "") + std::string(tokens[k]);
        return cmd;
    } else if (name == "key") {
        cmd.kind = TouchCommand::Kind::Key;
        // A missing key name becomes an empty view, which matches no entry and so ends in the
        // error that lists the valid names.
        std::string_view key = i < tokens.size() ? tokens[i] : std::string_view();
        static const std::pair<std::string_view, NavKey> kNames[] = {
            {"back", NavKey::Back},   {"pause", NavKey::Pause},     {"up", NavKey::Up},
            {"down", NavKey::Down},   {"left", NavKey::Left},       {"right", NavKey::Right},
            {"tab", NavKey::Tab},     {"backtab", NavKey::BackTab}, {"enter", NavKey::Enter},
            {"space", NavKey::Space}, {"pageup", NavKey::PageUp},   {"pagedown", NavKey::PageDown},
            {"home", NavKey::Home},   {"end", NavKey::End}};
        const auto* named =
            std::find_if(std::begin(kNames), std::end(kNames), [key](const auto& n) { return n.first == key; });
        // Backspace has no NavKey, so it changes the command's kind instead of setting its key.
        if (named != std::end(kNames))
            cmd.key = named->second;
        else if (key == "backspace")
            cmd.kind = TouchCommand::Kind::Backspace;
        else
            throw LineError{
                "'key' needs back, pause, backspace, up, down, left, right, tab, backtab, enter, space, "
                "pageup, pagedown, home or end"};
        if (i + 1 < tokens.size()) throw LineError{"unexpected " + Quoted(tokens[i + 1])};
        return cmd;
    } else {
        throw LineError{"unknown command " + Quoted(name) + " (expected down, move, up, tap, key or type)"};
    }
    // An up takes no position: in "2.5 up 0.5 0.5" the first 0.5 is left over and reported as
    // unexpected.
    if (cmd.kind != TouchCommand::Kind::Up) i = ReadPosition(tokens, i, name, cmd.position);
    if (i < tokens.size() && tokens[i] == "finger") {
        auto id = i + 1 < tokens.size() ? Number(tokens[i + 1]) : std::nullopt;
        // The range is checked before the cast to int, and the floor test refuses fractions such
        // as 1.5.
        if (!id || *id < 0 || *id > TouchScript::MaxFinger || std::floor(*id) != *id)
            throw LineError{"'finger' needs a whole number from 0 to " + std::to_string(TouchScript::MaxFinger)};
        cmd.finger = static_cast<int>(*id);
        i += 2;
    }
    if (i < tokens.size()) throw LineError{"unexpected " + Quoted(tokens[i])};
    return cmd;
}
}  // namespace

std::optional<TouchScript> TouchScript::Parse(std::string_view text, std::string& error) {
    TouchScript script;
    // Fingers held down after the lines read so far; it lets a wrong down, move or up be reported
    // at its own line rather than while the script plays.
    std::set<int> down;
    double previousTime = 0.0;
    int lineNumber = 0;
    size_t pos = 0;
    // The last line needs no newline: its end is set to the text's size, which moves pos one past
    // it and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        auto tokens = Tokens(line);
        if (tokens.empty()) continue;
        try {
            TouchCommand cmd = ParseLine(tokens, previousTime);
            cmd.line = lineNumber;
            bool held = down.count(cmd.finger) > 0;
            std::string finger = "finger " + std::to_string(cmd.finger);
            // Only the kinds that use a finger are tested, so a key or type line passes while
            // finger 0 is held.
            if ((cmd.kind == TouchCommand::Kind::Down || cmd.kind == TouchCommand::Kind::Tap) && held)
                throw LineError{finger + " is already down"};
            if ((cmd.kind == TouchCommand::Kind::Move || cmd.kind == TouchCommand::Kind::Up) && !held)
                throw LineError{finger + " is not down"};
            // A tap isn't added, since it lifts its own finger; the same finger may go down again
            // on the next line.
            if (cmd.kind == TouchCommand::Kind::Down) down.insert(cmd.finger);
            if (cmd.kind == TouchCommand::Kind::Up) down.erase(cmd.finger);
            previousTime = cmd.time;
            script.commands_.push_back(cmd);
        } catch (const LineError& e) {
            error = "line " + std::to_string(lineNumber) + ": " + e.text;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadFile(path, text)) {
        error = "cannot read the touch script '" + path + "'";
        return std::nullopt;
    }
    auto script = Parse(text, error);
    if (!script) error = "touch script '" + path + "', " + error;
    return script;
}

}  // namespace engine
