#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"

namespace libraryui {

/// Stacks the song entries from the top, each the list's inner width and one row high, and
/// sizes the list to hold them. It places them again only when the entries shown, their order or
/// the list's width change, so a list of thousands costs next to nothing per frame while it scrolls.
class SongListLayout : public engine::Component {
public:
    /// Space inside the edges: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    float spacing = 0.0f;
    float rowHeight = 100.0f;

    /// Places exactly these children, in this order, instead of those switched on (the song
    /// list's order and search give them); the others are left where they are. The caller
    /// gives the rows again before any of them is destroyed.
    void SetRows(std::vector<engine::Transform*> rows);

    /// Gives the rows another height; they are placed again at the next Apply.
    void SetRowHeight(float height);
    /// Lists `count` rows without placing any: the list is sized to hold them, and the caller
    /// places the few it shows with PlaceRow (a long list switches on only the rows near its
    /// view). Replaces SetRows.
    void SetRowCount(size_t count);
    /// Places one row at position k (0 at the top) of a list sized by SetRowCount.
    void PlaceRow(engine::Transform* row, size_t k);
    /// Where row k's top lies below the list's top, and the distance from one row to the next.
    float RowTop(size_t k) const { return padding.z + static_cast<float>(k) * pitch(); }
    float pitch() const { return rowHeight + spacing; }

    /// Places the entries now if anything changed.
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    size_t _laidOut = static_cast<size_t>(-1);
    std::uint64_t _signature = 0;
    // The entries' Transform::childrenVersion when they were last counted.
    std::uint64_t _counted = static_cast<std::uint64_t>(-1);
    float _width = -1.0f;
    bool _rowsGiven = false;
    bool _rowsCounted = false;
    size_t _rowCount = 0;
    bool _rowsChanged = false;
    std::vector<engine::Transform*> _rows;
    // Places the rows from the top; sizes the list to hold `shown` of them.
    void Place(const std::vector<engine::Transform*>& rows, float width);
    // Sizes the list to hold `shown` rows.
    void SizeFor(size_t shown);
};

}  // namespace libraryui
