#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/FontMetrics.h"

namespace engine {

glm::vec2 Text::preferredSize() const {
    // Measured at the canvas-unit size: the font scales linearly, so no screen scale is needed.
    return Fonts::metrics().Measure(text, static_cast<float>(std::max(fontSize, 0)));
}

}  // namespace engine
