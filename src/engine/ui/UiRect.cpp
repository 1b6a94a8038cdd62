#include "engine/ui/UiRect.h"

namespace engine {

bool QuadContains(const UiQuad& quad, const glm::vec2& point) {
    // Inside a convex quad the point lies on the same side of all four edges.
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = quad[static_cast<size_t>(i)];
        glm::vec2 b = quad[static_cast<size_t>((i + 1) % 4)];
        float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        if (cross > 0.0f) positive = true;
        if (cross < 0.0f) negative = true;
    }
    glm::vec2 d1 = quad[2] - quad[0];
    glm::vec2 d2 = quad[3] - quad[1];
    bool flat = d1.x * d2.y - d1.y * d2.x == 0.0f;
    return !flat && !(positive && negative);
}

}  // namespace engine
