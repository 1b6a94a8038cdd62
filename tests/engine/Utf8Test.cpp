/*
 * Checks UTF-8 decoding, validation and encoding against each other and against fixed byte
 * strings. Malformed input never stops the decoder in these cases: each bad byte yields one
 * replacement character and decoding goes on with the next byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Utf8.h"

namespace {
using engine::utf8::kReplacement;

std::vector<char32_t> Decode(const std::string& bytes) {
    std::vector<char32_t> out;
    // The loop has no step of its own: Next moves pos forward, and must do so even on a bad byte
    // or the loop would not end.
    for (std::size_t pos = 0; pos < bytes.size();) out.push_back(engine::utf8::Next(bytes, pos));
    return out;
}

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> chars;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "Kelp", {'K', 'e', 'l', 'p'}, true},
        {"two to four bytes", "\xD0\x9C\xE5\xA4\x9C\xF0\x9F\x8E\xB5", {0x41C, 0x591C, 0x1F3B5}, true},
        {"highest", "\xF4\x8F\xBF\xBD", {0x10FFFD}, true},
        {"real replacement", "\xEF\xBF\xBD", {kReplacement}, true},
        {"stray continuation", "a\x80z", {'a', kReplacement, 'z'}, false},
        {"cut short", "\xE5\xA4", {kReplacement, kReplacement}, false},
        {"overlong", "\xC0\xAF", {kReplacement, kReplacement}, false},
        {"surrogate", "\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kReplacement, kReplacement, kReplacement, kReplacement}, false},
        {"bad lead", "\xFF" "a", {kReplacement, 'a'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.bytes), c.chars);
        // A genuine U+FFFD in the text is valid, so validity cannot be judged by looking for
        // replacements in the decoded result.
        EXPECT_EQ(engine::utf8::Valid(c.bytes), c.valid);
    }
}

TEST(Utf8Test, AppendRoundTripsAndReplacesWhatIsNoCharacter) {
    // These values sit at the edges where the encoded length changes: 0x7FF is the last to fit two
    // bytes, 0xFFFF the last to fit three.
    for (char32_t c : {char32_t{'A'}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFF}, char32_t{0x10000},
                       char32_t{0x10FFFF}}) {
        std::string s;
        engine::utf8::Append(s, c);
        EXPECT_EQ(Decode(s), std::vector<char32_t>{c});
    }
    std::string s;
    engine::utf8::Append(s, 0xD800);
    engine::utf8::Append(s, 0x110000);
    EXPECT_EQ(s, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
