#include "engine/ui/RectTransform.h"

#include "engine/Transform.h"
#include "engine/ui/UiNode.h"

namespace engine {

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

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace engine
