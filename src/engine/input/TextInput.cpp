/*
 * Gathers typed text and Backspace presses in a pending frame that a Poll-phase system moves to
 * the current one for reading, and tells a platform hook when text becomes wanted or unwanted.
 */
#include "engine/input/TextInput.h"

#include "engine/World.h"

namespace engine {
namespace {
struct Frame {
    std::string text;
    int backspaces = 0;
};

struct TextState {
    Frame pending;
    Frame current;
    bool wanted = false;
    std::function<void(bool)> hook;
};

TextState& S() {
    static TextState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        World& world = World::Get();
        world.AddSystem(FramePhase::Poll, [] {
            TextState& s = S();
            s.current = std::move(s.pending);
            // Moving copies the count and leaves the string unspecified, so without this reset old
            // presses would count again.
            s.pending = Frame{};
        });
        world.AddClearHook([] {
            state.pending = Frame{};
            state.current = Frame{};
        });
    }
    return state;
}
}  // namespace

void TextInput::Type(const std::string& utf8) { S().pending.text += utf8; }
void TextInput::Backspace() { ++S().pending.backspaces; }
const std::string& TextInput::typed() { return S().current.text; }
int TextInput::backspaces() { return S().current.backspaces; }

void TextInput::SetWanted(bool wanted) {
    TextState& s = S();
    if (s.wanted == wanted) return;
    s.wanted = wanted;
    // Runs after the new value is stored, so wanted() already agrees inside the hook.
    if (s.hook) s.hook(wanted);
}

bool TextInput::wanted() { return S().wanted; }

void TextInput::SetPlatformHook(std::function<void(bool)> hook) { S().hook = std::move(hook); }

// With "a" followed by the bytes C3 A9, i goes from 2 to 1 and "a" remains.
void EraseLastCharacter(std::string& text) {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    // Step back over continuation bytes (10xxxxxx) to the sequence's first byte.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

}  // namespace engine
