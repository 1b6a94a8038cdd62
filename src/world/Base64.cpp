/*
 * Converts between bytes and padded Base64 text by packing three bytes, or four characters, into a
 * 24-bit block. Encoding picks letters by six-bit pieces, and decoding looks them up in an inverse
 * table built from the same alphabet at compile time, so the two directions cannot disagree. A
 * decode that fails partway returns nothing instead of the bytes gathered so far.
 */
#include "world/Base64.h"

#include <array>

namespace world {

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> MakeValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();
}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t block = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(block >> 18) & 63];
        text += kAlphabet[(block >> 12) & 63];
        text += kAlphabet[(block >> 6) & 63];
        text += kAlphabet[block & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Leftover bytes sit at the top of the block with zeros below: the single byte 0x4D gives
        // the pieces 19 and 16, hence "TQ==".
        std::uint32_t block = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) block |= std::uint32_t{bytes[i + 1]} << 8;
        text += kAlphabet[(block >> 18) & 63];
        text += kAlphabet[(block >> 12) & 63];
        text += rest == 2 ? kAlphabet[(block >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The length is a nonzero multiple of four here, so the second-to-last character exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Padding may only fill the end of the last block.
        std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t block = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint32_t value = 0;
            if (k < digits) {
                // The cast keeps characters above 127 from becoming negative indexes where char is
                // signed.
                std::int8_t v = kValues[static_cast<unsigned char>(text[i + k])];
                // '=' is not in the alphabet either, so "A=B=" fails at its second character.
                if (v == kNotInAlphabet) return std::nullopt;
                value = static_cast<std::uint32_t>(v);
            }
            block = (block << 6) | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(block >> 16));
        // Padded places were shifted in as zeros; two digits carry one byte, three carry two.
        if (digits > 2) bytes.push_back(static_cast<std::uint8_t>(block >> 8));
        if (digits > 3) bytes.push_back(static_cast<std::uint8_t>(block));
    }
    return bytes;
}

}  // namespace world
