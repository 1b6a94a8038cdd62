/*
 * Rectangle and quad geometry for clipping and hit tests. Overlaps is strict while the two
 * contains tests include edges.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {

UiRect QuadBounds(const UiQuad& quad) {
    glm::vec2 lo = quad[0];
    glm::vec2 hi = quad[0];
    for (const glm::vec2& p : quad) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

// Ranges 0 to 10 and 15 to 20 give lo = 15 and hi = 10; the negative size is clamped to 0 and min
// stays at 15.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    glm::vec2 lo = glm::max(a.min, b.min);
    glm::vec2 hi = glm::min(a.max(), b.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

bool RectContains(const UiRect& r, const glm::vec2& point) {
    return point.x >= r.min.x && point.y >= r.min.y && point.x <= r.max().x && point.y <= r.max().y;
}

bool QuadContains(const UiQuad& quad, const glm::vec2& point) {
    // Inside a convex quad the point lies on the same side of all four edges.
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = quad[static_cast<size_t>(i)];
        glm::vec2 b = quad[static_cast<size_t>((i + 1) % 4)];
        // The sign tells the side of the edge, and zero means on its line. Accepting either sign
        // throughout lets mirrored quads, whose corners run the other way round, work too.
        float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        if (cross > 0.0f) positive = true;
        if (cross < 0.0f) negative = true;
    }
    // The diagonals' cross product is twice the area. Without this test, a point on the line of a
    // flattened quad would have no sign at all and count as inside.
    glm::vec2 d1 = quad[2] - quad[0];
    glm::vec2 d2 = quad[3] - quad[1];
    bool flat = d1.x * d2.y - d1.y * d2.x == 0.0f;
    return !flat && !(positive && negative);
}

}  // namespace engine
