#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// The rectangle of a UI element inside its parent's rectangle.
///
/// The anchored position is kept in the object's Transform as the x and y of its local position,
/// so position tweens on the Transform move the element; local rotation and scale also come from
/// the Transform and turn and scale the element about its pivot. An element's pivot sits at the
/// point of the parent's rectangle picked by lerp(anchorMin, anchorMax, pivot), moved by the
/// anchored position; its size is the parent's size times (anchorMax − anchorMin) plus sizeDelta.
class RectTransform : public Component {
public:
    /// Lower-left and upper-right anchors as fractions of the parent's rectangle.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    /// Point of the own rectangle that the anchored position places, fractions of its size.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Size beyond what the anchors span, in canvas units.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// Offset of the pivot from the anchor point: the Transform's local x and y.
    glm::vec2 anchoredPosition() const;
    /// Sets the Transform's local x and y; z is kept.
    void SetAnchoredPosition(const glm::vec2& position);

    /// The rectangle in own units, relative to the pivot.
    UiRect rect() const;
    /// Corners in screen pixels, through the parent chain up to the root canvas.
    UiQuad GetWorldCorners() const;
    /// True when a root canvas lies above (or on) this object.
    bool underCanvas() const;

    /// Anchors that span the whole parent with no size delta and no offset.
    void Stretch();
};

}  // namespace engine
