#pragma once
#include <array>
#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned rectangle: its lower-left corner and its size.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
};

/// Four corners in screen pixels (origin bottom-left, y up): lower-left, upper-left, upper-right,
/// lower-right.
using UiQuad = std::array<glm::vec2, 4>;

/// Axis-aligned bounds of a quad.
UiRect QuadBounds(const UiQuad& quad);
/// The overlap of two rectangles (a zero size when they do not meet).
UiRect Intersect(const UiRect& a, const UiRect& b);
/// True when two rectangles share more than an edge.
bool Overlaps(const UiRect& a, const UiRect& b);
/// True when the point lies inside the rectangle (edges included).
bool RectContains(const UiRect& r, const glm::vec2& point);

/// True when the point lies inside the quad (edges included); false for a quad squashed to a line.
bool QuadContains(const UiQuad& quad, const glm::vec2& point);

}  // namespace engine
