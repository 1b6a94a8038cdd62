#include "libraryui/SongListLayout.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace libraryui {

void SongListLayout::SetRows(std::vector<engine::Transform*> rows) {
    _rows = std::move(rows);
    _rowsGiven = true;
    _rowsCounted = false;
    _rowsChanged = true;
}

void SongListLayout::SetRowHeight(float height) {
    if (height == rowHeight) return;
    rowHeight = height;
    // No width is this one: everything is placed again.
    _width = -1.0f;
}

void SongListLayout::SetRowCount(size_t count) {
    _rows.clear();
    _rowCount = count;
    _rowsCounted = true;
    _rowsGiven = false;
    _rowsChanged = true;
}

void SongListLayout::PlaceRow(engine::Transform* row, size_t k) {
    auto* own = GetComponent<engine::RectTransform>();
    auto* rt = row ? row->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!own || !rt) return;
    glm::vec2 size(own->rect().size.x - padding.x - padding.y, rowHeight);
    rt->SetAnchors(glm::vec2(0.0f, 1.0f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({padding.x + rt->pivot().x * size.x, -(RowTop(k) + (1.0f - rt->pivot().y) * size.y)});
}

void SongListLayout::Apply() {
    auto* own = GetComponent<engine::RectTransform>();
    if (!own) return;
    const auto& children = transform()->children();
    float width = own->rect().size.x;
    if (_rowsCounted) {
        if (!_rowsChanged && width == _width) return;
        _rowsChanged = false;
        _width = width;
        SizeFor(_rowCount);
        return;
    }
    if (_rowsGiven) {
        if (!_rowsChanged && width == _width) return;
        _rowsChanged = false;
        _width = width;
        Place(_rows, width);
        return;
    }
    // Nothing about the entries changed since they were last counted.
    if (transform()->childrenVersion() == _counted && width == _width) return;
    // Which entries show, in which order: a new order may keep their count.
    std::vector<engine::Transform*> rows;
    std::uint64_t signature = 1469598103934665603ull;
    for (engine::Transform* child : children)
        if (child->gameObject()->activeSelf()) {
            rows.push_back(child);
            signature = (signature ^ reinterpret_cast<std::uintptr_t>(child)) * 1099511628211ull;
        }
    _counted = transform()->childrenVersion();
    if (rows.size() == _laidOut && signature == _signature && width == _width) return;
    _laidOut = rows.size();
    _signature = signature;
    _width = width;
    Place(rows, width);
}

void SongListLayout::Place(const std::vector<engine::Transform*>& rows, float width) {
    glm::vec2 size(width - padding.x - padding.y, rowHeight);
    float y = padding.z;
    size_t shown = 0;
    for (engine::Transform* child : rows) {
        // A row taken out of the list since it was given is no longer placed.
        if (child->parent() != transform()) continue;
        auto* rt = child->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        rt->SetAnchors(glm::vec2(0.0f, 1.0f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({padding.x + rt->pivot().x * size.x, -(y + (1.0f - rt->pivot().y) * size.y)});
        y += rowHeight + spacing;
        ++shown;
    }
    SizeFor(shown);
    // Placing the entries changed them: what is counted now is what was placed.
    _counted = transform()->childrenVersion();
}

void SongListLayout::SizeFor(size_t shown) {
    auto* own = GetComponent<engine::RectTransform>();
    float height = shown ? RowTop(shown) - spacing + padding.w : padding.z + padding.w;
    // The list is anchored across its view's width: only its height is its own.
    glm::vec2 listSize = own->sizeDelta();
    listSize.y = height - (own->rect().size.y - listSize.y);
    own->SetSizeDelta(listSize);
}

}  // namespace libraryui
