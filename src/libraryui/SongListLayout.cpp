#include "libraryui/SongListLayout.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

void SongListLayout::Apply() {
    auto* own = GetComponent<engine::RectTransform>();
    if (!own) return;
    const auto& children = transform()->children();
    float width = own->rect().size.x;
    // Nothing about the entries changed since they were last counted.
    if (transform()->childrenVersion() == counted_ && width == width_) return;
    // Which entries show, in which order: a search or a new order may keep their count.
    size_t shown = 0;
    std::uint64_t signature = 1469598103934665603ull;
    for (const engine::Transform* child : children)
        if (child->gameObject()->activeSelf()) {
            ++shown;
            signature = (signature ^ reinterpret_cast<std::uintptr_t>(child)) * 1099511628211ull;
        }
    counted_ = transform()->childrenVersion();
    if (shown == laidOut_ && signature == signature_ && width == width_) return;
    laidOut_ = shown;
    signature_ = signature;
    width_ = width;
    glm::vec2 size(width - padding.x - padding.y, rowHeight);
    float y = padding.z;
    for (engine::Transform* child : children) {
        if (!child->gameObject()->activeSelf()) continue;
        auto* rt = child->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        rt->SetAnchors(glm::vec2(0.0f, 1.0f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({padding.x + rt->pivot().x * size.x, -(y + (1.0f - rt->pivot().y) * size.y)});
        y += rowHeight + spacing;
    }
    float height = shown ? y - spacing + padding.w : padding.z + padding.w;
    // The list is anchored across its view's width: only its height is its own.
    glm::vec2 listSize = own->sizeDelta();
    listSize.y = height - (own->rect().size.y - listSize.y);
    own->SetSizeDelta(listSize);
    // Placing the entries changed them: what is counted now is what was placed.
    counted_ = transform()->childrenVersion();
}
