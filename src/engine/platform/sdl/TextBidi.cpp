/*
 * Supplies the pieces for laying out mixed-direction text: a level per character, a script tag per
 * character, and a drawing order for runs. The functions share no state; VisualOrder expects one
 * level per run, so characters of equal level have to be grouped before it is called.
 */
#include "engine/platform/sdl/TextBidi.h"

#include <algorithm>

#include <fribidi.h>
#include <hb.h>

namespace engine::sdl::TextBidi {

std::vector<std::uint8_t> Levels(const std::u32string& line) {
    std::vector<std::uint8_t> levels(line.size(), 0);
    if (line.empty()) return levels;
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(chars.size());
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    // Explicit direction marks and isolates count too, because they can change levels without a
    // right-to-left letter.
    if (std::none_of(types.begin(), types.end(), [](FriBidiCharType t) { return FRIBIDI_IS_RTL(t) || FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t); }))
        return levels;
    std::vector<FriBidiBracketType> brackets(chars.size());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    std::vector<FriBidiLevel> found(chars.size(), 0);
    // Neutral on input, which leaves FriBidi to find the paragraph direction from the text.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Zero signals failure; the result is then still one level per character, all 0.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, found.data()) == 0)
        return levels;
    for (std::size_t i = 0; i < found.size(); ++i) levels[i] = static_cast<std::uint8_t>(std::max<int>(found[i], 0));
    return levels;
}

std::uint32_t ScriptTag(char32_t c) {
    hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(c));
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN ||
        script == HB_SCRIPT_INVALID)
        return 0;
    return hb_script_to_iso15924_tag(script);
}

std::string TagName(std::uint32_t tag) {
    if (tag == 0) return {};
    // The highest byte comes first: 0x41726162 becomes "Arab".
    return {static_cast<char>(tag >> 24), static_cast<char>((tag >> 16) & 0xFF), static_cast<char>((tag >> 8) & 0xFF),
            static_cast<char>(tag & 0xFF)};
}

// For levels {1, 2, 2}, the pass at level 2 turns order 0,1,2 into 0,2,1, and the pass at level 1
// reverses everything into 1,2,0. The two level 2 runs keep their left-to-right order and land
// left of run 0.
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& runLevels) {
    std::vector<std::size_t> order(runLevels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (runLevels.empty()) return order;
    std::uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
    std::uint8_t lowestOdd = 255;
    for (std::uint8_t l : runLevels)
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    // 255 still standing means no odd level was found, so logical order is already the drawing
    // order.
    if (lowestOdd == 255) return order;
    for (int level = highest; level >= lowestOdd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            // Levels are looked up through order, since earlier passes have already moved runs.
            if (runLevels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && runLevels[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

}  // namespace engine::sdl::TextBidi
