#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace world {

/// Base64 text of bytes: the standard alphabet (A-Z, a-z, 0-9, '+', '/') with '=' padding.
class Base64 {
public:
    Base64() = delete;

    /// The padded text of the bytes; a multiple of four characters long.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// The bytes of a padded text, or nothing when the text is not Base64: a length that is not
    /// a multiple of four, a character outside the alphabet (whitespace included) or misplaced
    /// padding.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace world
