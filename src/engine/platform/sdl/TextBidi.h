#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

/// The right-to-left side of drawing a line: the embedding level of each character by the
/// Unicode bidirectional algorithm (FriBidi; even levels run left to right, odd ones right to
/// left), the script each character is shaped with (HarfBuzz), and the order in which runs of
/// one level are drawn.
namespace TextBidi {
/// Levels of the line's characters, the paragraph's direction found from its first strong
/// character. A line without right-to-left characters is all 0 (and quickly so).
std::vector<std::uint8_t> Levels(const std::u32string& line);
/// The ISO 15924 tag of the character's script ("Arab", "Hebr", "Latn"…), or 0 for characters
/// of no script of their own (digits, spaces, punctuation, marks), which take the script
/// around them.
std::uint32_t ScriptTag(char32_t c);
/// The tag as the four letters that SDL_ttf takes.
std::string TagName(std::uint32_t tag);
/// The order, left to right on screen, in which to draw runs given in logical order with these
/// levels (the rule that reverses every stretch at or above each odd level in turn).
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& runLevels);
}  // namespace TextBidi

}  // namespace engine::sdl
