#include "engine/ui/UiGraphics.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
void Walk(Transform& t, const UiNode& node, float alpha, bool blocks, std::vector<UiItem>& out) {
    for (auto* group : t.gameObject()->GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    for (auto* graphic : t.gameObject()->GetComponents<Graphic>())
        if (graphic->isVisible()) out.push_back({graphic, node, alpha, blocks});
    for (Transform* child : t.children()) {
        if (!child->gameObject()->activeSelf()) continue;
        Walk(*child, UiNodes::ForChild(node, *child), alpha, blocks, out);
    }
}
}  // namespace

std::vector<UiItem> CollectUiGraphics() {
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Get().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiItem> out;
    for (Canvas* c : roots) Walk(*c->transform(), UiNodes::ForCanvas(*c), 1.0f, true, out);
    return out;
}

}  // namespace engine
