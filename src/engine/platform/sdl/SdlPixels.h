#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine::sdl {

/// A position in window points as a position in drawable pixels (the screen's units): on a
/// HiDPI screen a window of W × H points draws 2W × 2H pixels, and the mouse reports points.
/// A size that is not known (0) leaves the position as it is.
glm::vec2 PointsToPixels(glm::vec2 points, glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
/// The same for a mouse position reported for the SDL window with that id.
glm::vec2 MousePixels(std::uint32_t windowId, int x, int y);

}  // namespace engine::sdl
