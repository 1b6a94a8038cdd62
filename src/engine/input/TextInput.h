#pragma once
#include <functional>
#include <string>

namespace engine {

/// Text typed on a keyboard (or a phone's on-screen keyboard) for the field that asks for it.
///
/// Platforms push typed text and Backspace presses at any time before a frame; the frame's Poll
/// step takes them in, so what a frame reads is what was typed before it (each seen in one frame
/// only). A field that wants text says so; the platform then opens its text input (a phone
/// shows its keyboard). Clearing the world drops the pending text.
class TextInput {
public:
    /// UTF-8 text was typed (an SDL text-input event, a script's "type" line).
    static void Type(const std::string& utf8);
    /// Backspace was pressed.
    static void Backspace();

    /// The text typed before this frame, in order.
    static const std::string& typed();
    /// Backspace presses before this frame.
    static int backspaces();

    /// Whether some field wants text now; the platform's hook is told of every change.
    static void SetWanted(bool wanted);
    static bool wanted();
    /// The platform's hook that opens or closes its text input (an empty one removes it).
    static void SetPlatformHook(std::function<void(bool)> hook);
};

/// Cuts the last character (a whole UTF-8 sequence) off the text.
void EraseLastCharacter(std::string& text);

}  // namespace engine
