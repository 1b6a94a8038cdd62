#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void ContentSizeFitter::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 preferred = PreferredSizeOf(*rt);
    // The size delta is what remains after the anchors' span, so the fit holds for any anchors.
    glm::vec2 span = rt->rect().size - rt->sizeDelta();
    glm::vec2 size = rt->sizeDelta();
    if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x - span.x;
    if (verticalFit == FitMode::PreferredSize) size.y = preferred.y - span.y;
    rt->SetSizeDelta(size);
}

}  // namespace engine
