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
    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    void SetAnchorMin(const glm::vec2& anchor);
    void SetAnchorMax(const glm::vec2& anchor);
    /// Sets both anchors to one point.
    void SetAnchors(const glm::vec2& anchor);
    /// Point of the own rectangle that the anchored position places, fractions of its size.
    const glm::vec2& pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& pivot);
    /// Size beyond what the anchors span, in canvas units.
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& size);

    /// Largest size the element takes, in canvas units (0 on an axis: no limit). A limited side
    /// shrinks about the pivot's place, so a centred column stays centred.
    const glm::vec2& maxSize() const { return maxSize_; }
    void SetMaxSize(const glm::vec2& size);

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

private:
    // Sets a field; a change is told to the parent's transform (Transform::childrenVersion), so
    // that what the UI measured of its children is measured again.
    void Assign(glm::vec2& field, const glm::vec2& value);
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 maxSize_{0.0f, 0.0f};
};

}  // namespace engine
