/*
 * Holds a UI element's anchors, pivot and sizes, while its position lives in the Transform.
 * Setters for the stored fields pass through one helper that reports real changes; the geometry
 * queries resolve the element afresh at each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Transform.h"
#include "engine/ui/UiNode.h"

namespace engine {

void RectTransform::Assign(glm::vec2& field, const glm::vec2& value) {
    // Writing an equal value reports nothing, so repeating the same size does not cause another
    // measurement.
    if (field == value) return;
    field = value;
    if (Transform* t = transform()) t->NotePlacementChanged();
}

void RectTransform::SetAnchorMin(const glm::vec2& anchor) { Assign(anchorMin_, anchor); }
void RectTransform::SetAnchorMax(const glm::vec2& anchor) { Assign(anchorMax_, anchor); }
// Equal anchors span none of the parent, so the size then comes from the size delta alone.
void RectTransform::SetAnchors(const glm::vec2& anchor) {
    Assign(anchorMin_, anchor);
    Assign(anchorMax_, anchor);
}
void RectTransform::SetPivot(const glm::vec2& pivot) { Assign(pivot_, pivot); }
void RectTransform::SetSizeDelta(const glm::vec2& size) { Assign(sizeDelta_, size); }
// Negative limits become 0, which means unlimited: (-5, 300) limits only the height.
void RectTransform::SetMaxSize(const glm::vec2& size) { Assign(maxSize_, glm::max(size, glm::vec2(0.0f))); }

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform()->localPosition());
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    transform()->SetLocalPosition({position, transform()->localPosition().z});
}

UiRect RectTransform::rect() const {
    return UiNodes::Resolve(*transform()).rect;
}

UiQuad RectTransform::GetWorldCorners() const {
    return UiNodes::Resolve(*transform()).Corners();
}

bool RectTransform::underCanvas() const {
    return UiNodes::Resolve(*transform()).canvas != nullptr;
}

// Pivot and maximum size stay as they were, so a size limit can still keep the element smaller
// than its parent.
void RectTransform::Stretch() {
    Assign(anchorMin_, glm::vec2(0.0f));
    Assign(anchorMax_, glm::vec2(1.0f));
    Assign(sizeDelta_, glm::vec2(0.0f));
    SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace engine
