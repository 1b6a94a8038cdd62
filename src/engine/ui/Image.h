#pragma once
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

/// A UI image: a coloured rectangle of a given size whose visible part follows its fill amount.
class Image : public Renderer {
public:
    /// Tint, r g b a in 0..1.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Rectangle size in reference-resolution units.
    glm::vec2 size{100.0f, 100.0f};

    /// Visible fraction of the image, 0 (nothing) to 1 (all of it).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
