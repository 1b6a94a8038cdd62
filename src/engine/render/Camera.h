#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

/// A perspective (or orthographic) camera: what the renderer draws from, and the view/world conversions.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Half the visible height in world units, for an orthographic camera.
    float orthographicSize = 5.0f;
    /// Colour the frame is cleared to.
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// The first active camera whose object is tagged "MainCamera" (or else the first active one).
    static Camera* main();

    /// View matrix: world to camera space (camera looks along its +z, +y up, +x right).
    glm::mat4 worldToCameraMatrix() const;
    /// Projection for a viewport of the given aspect ratio (width / height), into GL clip space.
    glm::mat4 projectionMatrix(float aspect) const;
    /// Width over height of the screen the camera draws to.
    static float aspect();
    /// A world point to viewport coordinates: x, y in 0..1 from the bottom-left, z the distance.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
    /// The inverse: viewport x, y (0..1 from the bottom-left) at distance z to a world point.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport, float aspect) const;
};

}  // namespace engine
