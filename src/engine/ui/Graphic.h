#pragma once
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

/// Base of what a canvas draws: a tinted element that may catch pointer input.
class Graphic : public Renderer {
public:
    /// Tint, r g b a in 0..1.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether pointer raycasts can hit this element.
    bool raycastTarget = true;

    /// Size of the element's rectangle when its object has no RectTransform.
    virtual glm::vec2 naturalSize() const { return glm::vec2(0.0f); }
};

}  // namespace engine
