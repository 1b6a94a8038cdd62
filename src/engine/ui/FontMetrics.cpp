/*
 * Gives layout its text measures: the installed ones when present, otherwise a fixed estimate from
 * character and line counts.
 */
#include "engine/ui/FontMetrics.h"

#include <algorithm>

namespace engine {
namespace {
class EstimatedMetrics : public FontMetrics {
public:
    glm::vec2 Measure(std::string_view text, float pixelSize) const override {
        // Starts at one, so empty text has zero width but still one line's height.
        std::size_t lines = 1;
        std::size_t longest = 0;
        std::size_t current = 0;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                current = 0;
                continue;
            }
            // Continuation bytes of UTF-8 do not start a character.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++current);
        }
        // For "abc\nde" at size 10 the longest line has 3 characters and there are 2 lines, giving
        // 16.5 by 24.
        return {static_cast<float>(longest) * 0.55f * pixelSize, static_cast<float>(lines) * 1.2f * pixelSize};
    }
};

std::shared_ptr<const FontMetrics>& Installed() {
    static std::shared_ptr<const FontMetrics> installed;
    return installed;
}
}  // namespace

namespace Fonts {
// The reference can dangle once SetMetrics replaces the installed object, so fetch it again rather
// than keep it.
const FontMetrics& metrics() {
    static const EstimatedMetrics estimate;
    const auto& installed = Installed();
    return installed ? *installed : estimate;
}

void SetMetrics(std::shared_ptr<const FontMetrics> metrics) {
    Installed() = std::move(metrics);
}
}  // namespace Fonts

}  // namespace engine
