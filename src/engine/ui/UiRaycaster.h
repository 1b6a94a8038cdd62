#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Graphic;

/// Finds the UI graphics under a screen point.
namespace UiRaycaster {
/// Graphics under the point (pixels from the top-left, y down), top-most first: visible raycast
/// targets under a root canvas whose canvas groups all block raycasts.
std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint);
}  // namespace UiRaycaster

}  // namespace engine
