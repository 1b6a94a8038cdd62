/*
 * Scales window positions to drawable pixels, each axis by its own ratio; MousePixels asks SDL for
 * the two sizes and leaves the arithmetic to PointsToPixels.
 */
#include "engine/platform/sdl/SdlPixels.h"

#include <SDL.h>

namespace engine::sdl {

glm::vec2 PointsToPixels(glm::vec2 points, glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    if (windowPoints.x <= 0 || windowPoints.y <= 0 || drawablePixels.x <= 0 || drawablePixels.y <= 0) return points;
    // Point (100, 50) in an 800 × 600 window with a 1600 × 1200 drawable becomes (200, 100).
    return points * glm::vec2(drawablePixels) / glm::vec2(windowPoints);
}

glm::vec2 MousePixels(std::uint32_t windowId, int x, int y) {
    glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return at;
    glm::ivec2 points(0), pixels(0);
    SDL_GetWindowSize(window, &points.x, &points.y);
    SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
    return PointsToPixels(at, points, pixels);
}

}  // namespace engine::sdl
