#include "engine/ui/ShrinkToFit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"

namespace engine {

void ShrinkToFit::Apply() {
    Transform* t = transform();
    if (!t->parent()) return;
    UiRect own = UiNodes::Resolve(*t).rect;
    UiRect room = UiNodes::Resolve(*t->parent()).rect;
    glm::vec2 free = room.size - 2.0f * margin - glm::vec2(0.0f, bottomMargin);
    if (own.size.x <= 0.0f || own.size.y <= 0.0f) return;
    float scale = std::clamp(std::min(free.x / own.size.x, free.y / own.size.y), 0.05f, 1.0f);
    t->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // Centred in the whole room while that keeps it clear of the bottom strip; else centred in
    // the room above the strip.
    if (auto* rect = gameObject()->GetComponent<RectTransform>(); rect && bottomMargin > 0.0f) {
        const float below = (room.size.y - own.size.y * scale) * 0.5f;
        const float lift = below >= bottomMargin + margin.y ? 0.0f : bottomMargin * 0.5f;
        rect->SetAnchoredPosition({rect->anchoredPosition().x, lift});
    }
}

}  // namespace engine
