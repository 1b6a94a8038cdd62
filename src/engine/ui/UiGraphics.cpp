#include "engine/ui/UiGraphics.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
struct Clip {
    bool on = false;
    UiRect rect;
};

void Walk(Transform& t, const UiNode& node, float alpha, bool blocks, Clip clip, std::vector<UiItem>& out) {
    GameObject* go = t.gameObject();
    for (auto* group : go->GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    bool outside = clip.on && !Overlaps(QuadBounds(node.Corners()), clip.rect);
    if (!outside)
        for (auto* graphic : go->GetComponents<Graphic>())
            if (graphic->isVisible()) out.push_back({graphic, node, alpha, blocks, clip.on, clip.rect});
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        UiRect own = QuadBounds(node.Corners());
        clip.rect = clip.on ? Intersect(clip.rect, own) : own;
        clip.on = true;
    }
    for (Transform* child : t.children()) {
        GameObject* childObject = child->gameObject();
        if (!childObject->activeSelf()) continue;
        UiNode childNode = UiNodes::ForChild(node, *child);
        // Entries of a masked list that lie wholly outside it are skipped with their content.
        if (clip.on && childObject->GetComponent<RectTransform>() &&
            !Overlaps(QuadBounds(childNode.Corners()), clip.rect))
            continue;
        Walk(*child, childNode, alpha, blocks, clip, out);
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
    for (Canvas* c : roots) Walk(*c->transform(), UiNodes::ForCanvas(*c), 1.0f, true, Clip{}, out);
    return out;
}

}  // namespace engine
