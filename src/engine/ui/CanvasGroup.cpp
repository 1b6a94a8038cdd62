#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
namespace {
// Calls fn on every active, enabled group from the object up to the root; stops when fn says so.
template <class Fn>
void ForEachGroup(const Transform& transform, Fn fn) {
    for (const Transform* t = &transform; t; t = t->parent())
        for (auto* group : t->gameObject()->GetComponents<CanvasGroup>())
            if (group->isActiveAndEnabled() && !fn(*group)) return;
}
}  // namespace

float CanvasGroup::AlphaOf(const Transform& transform) {
    float alpha = 1.0f;
    ForEachGroup(transform, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& transform) {
    bool on = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& transform) {
    bool on = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace engine
