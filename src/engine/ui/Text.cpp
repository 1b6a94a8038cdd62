#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Utf8.h"

namespace engine {

glm::vec2 Text::preferredSize() const {
    // Measured at the canvas-unit size: the font scales linearly, so no screen scale is needed.
    return Fonts::metrics().Measure(text, static_cast<float>(std::max(fontSize, 0)));
}

const std::string& Text::Shown(float width) const {
    if (!ellipsis || text.empty()) return text;
    const FontMetrics& font = Fonts::metrics();
    if (text == cutFrom_ && width == cutWidth_ && fontSize == cutSize_ && &font == cutFont_) return cut_;
    cutFrom_ = text;
    cutWidth_ = width;
    cutSize_ = fontSize;
    cutFont_ = &font;
    const float size = static_cast<float>(std::max(fontSize, 0));
    if (font.Measure(text, size).x <= width) {
        cut_ = text;
        return cut_;
    }
    // Character starts of the UTF-8 text: a cut never splits a character.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); utf8::Next(text, i)) starts.push_back(i);
    const std::string mark = "\u2026";
    auto fits = [&](size_t n) { return font.Measure(text.substr(0, starts[n]) + mark, size).x <= width; };
    size_t lo = 0;
    size_t hi = starts.size() - 1;
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    std::string head = text.substr(0, starts[lo]);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    cut_ = head + mark;
    return cut_;
}

}  // namespace engine
