#pragma once
#include "engine/Component.h"

namespace engine {

class Transform;

/// Opacity and input switches shared by an element and everything under it. Nested groups
/// multiply their alpha; any group that is not interactable or does not block raycasts turns that
/// off for the whole subtree.
class CanvasGroup : public Component {
public:
    /// Opacity 0..1 multiplied into every graphic below.
    float alpha = 1.0f;
    /// Whether buttons below respond.
    bool interactable = true;
    /// Whether graphics below catch pointer input (off lets it through to what lies beneath).
    bool blocksRaycasts = true;

    /// Product of the alphas of the active, enabled groups on the object and its ancestors.
    static float AlphaOf(const Transform& transform);
    /// False when any active, enabled group on the object or above is not interactable.
    static bool InteractableAt(const Transform& transform);
    /// False when any active, enabled group on the object or above does not block raycasts.
    static bool BlocksRaycastsAt(const Transform& transform);
};

}  // namespace engine
