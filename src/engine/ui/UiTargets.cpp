/*
 * Decides which object a tap on a graphic goes to and whether that object accepts it; the two
 * questions are separate, so PointerTarget can return an object that Interactable refuses.
 */
#include "engine/ui/UiTargets.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::UiTargets {
namespace {
bool HandlesPointer(GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->alive() && c->isActiveAndEnabled()) return true;
    return false;
}
}  // namespace

GameObject* PointerTarget(Graphic& graphic) {
    for (Transform* t = graphic.transform(); t; t = t->parent())
        if (HandlesPointer(t->gameObject())) return t->gameObject();
    return nullptr;
}

// An object without a Button depends on its canvas groups alone; with several, one enabled but
// non-interactable Button is enough to refuse.
bool Interactable(GameObject* go) {
    if (!CanvasGroup::InteractableAt(*go->transform())) return false;
    for (Button* b : go->GetComponents<Button>())
        if (b->isActiveAndEnabled() && !b->interactable) return false;
    return true;
}

}  // namespace engine::UiTargets
