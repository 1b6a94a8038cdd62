#pragma once

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace ui {

/// Visibility of renderers from cameras.
class RendererExtensions {
public:
    RendererExtensions() = delete;
    /// True when the renderer's world bounding box meets the camera's view frustum. A mesh
    /// renderer's box encloses its mesh; other renderers count as a point at their position.
    static bool IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera);
};

}  // namespace ui
