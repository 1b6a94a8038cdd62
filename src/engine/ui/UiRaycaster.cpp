#include "engine/ui/UiRaycaster.h"

#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGraphics.h"

namespace engine::UiRaycaster {

std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint) {
    // Touch positions run down from the top; the UI's pixels run up from the bottom.
    glm::vec2 p(screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y);
    auto items = CollectUiGraphics();
    std::vector<Graphic*> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && (!it->clipped || RectContains(it->clip, p)) &&
            QuadContains(it->node.Corners(), p))
            hits.push_back(it->graphic);
    return hits;
}

}  // namespace engine::UiRaycaster
