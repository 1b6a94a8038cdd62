/*
 * Gathers every object that has an active layout group or size fitter, orders them from the
 * deepest up and applies each object's fitter before its group.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::UiLayout {
namespace {
int Depth(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}
}  // namespace

void Rebuild() {
    std::vector<GameObject*> laidOut;
    World& world = World::Get();
    for (auto* group : world.FindObjectsOfType<VerticalLayoutGroup>())
        if (group->isActiveAndEnabled()) laidOut.push_back(group->gameObject());
    for (auto* fitter : world.FindObjectsOfType<ContentSizeFitter>())
        if (fitter->isActiveAndEnabled()) laidOut.push_back(fitter->gameObject());
    // Sorting by address only brings equal pointers together for unique: an object with both a
    // group and a fitter was added twice, but is to be applied once.
    std::sort(laidOut.begin(), laidOut.end());
    laidOut.erase(std::unique(laidOut.begin(), laidOut.end()), laidOut.end());
    // Depth is the number of parents, so a grandchild of the root (2) is applied before its parent
    // (1) and the root (0).
    std::stable_sort(laidOut.begin(), laidOut.end(),
                     [](GameObject* a, GameObject* b) { return Depth(a->transform()) > Depth(b->transform()); });
    for (GameObject* go : laidOut) {
        // Size first so that the stack uses the fitted width.
        if (auto* fitter = go->GetComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled())
            fitter->Apply();
        if (auto* group = go->GetComponent<VerticalLayoutGroup>(); group && group->isActiveAndEnabled()) group->Apply();
    }
}

}  // namespace engine::UiLayout
