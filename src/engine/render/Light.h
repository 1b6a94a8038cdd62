#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

/// A directional light: it shines along its object's forward axis (+z) with a colour and an
/// intensity. The renderer uses the first active one; without any, a default light shines down
/// and forward from behind the camera.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
};

}  // namespace engine
