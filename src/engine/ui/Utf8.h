#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// The replacement character that stands in for bytes that are not UTF-8.
inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the character starting at `pos` and moves `pos` past it. A byte that does not start
/// a well-formed sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut
/// short) decodes as U+FFFD and moves one byte on. `pos` must be below `text.size()`.
char32_t Next(std::string_view text, std::size_t& pos);

/// Appends the UTF-8 form of a character (U+FFFD for a surrogate or a value beyond U+10FFFF).
void Append(std::string& out, char32_t c);

/// Whether the bytes are well-formed UTF-8.
bool Valid(std::string_view text);

}  // namespace engine::utf8
