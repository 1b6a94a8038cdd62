#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string_view>

namespace engine {

/// Measures text for layout; the platform that draws text supplies the real font's measures.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    /// Width and height in pixels of the text (lines split at '\n') at the given pixel size.
    virtual glm::vec2 Measure(std::string_view text, float pixelSize) const = 0;
};

/// The measures UI layout uses.
namespace Fonts {
/// The current measures: the platform's once set, else an estimate (advance 0.55 and line
/// height 1.2 of the size per character) so headless runs lay text out the same way every time.
const FontMetrics& metrics();
/// Installs the platform's measures; nullptr goes back to the estimate.
void SetMetrics(std::shared_ptr<const FontMetrics> metrics);
}  // namespace Fonts

}  // namespace engine
