#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

/// A texture shown over the rectangle through a chosen window of its coordinates.
class RawImage : public Graphic {
public:
    /// The texture shown, multiplied by the colour; none draws the plain colour.
    std::shared_ptr<Texture> texture;
    /// Texture window: x, y of its lower-left corner, then width and height (0..1 is the whole).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
