#pragma once
#include <glm/vec4.hpp>

namespace base {

/// The tube's bend: horizontal and vertical offset of the far end.
struct TCurve {
    float x = 0.0f;
    float y = 0.0f;

    /// The bend as the curve materials' "_QOffset": (x, y, 0, 0).
    glm::vec4 GetVector() const { return {x, y, 0.0f, 0.0f}; }
};

}  // namespace base
