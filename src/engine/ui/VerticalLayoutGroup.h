#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class RectTransform;

/// Stacks the active child elements from the top down, pinning each to the top-left of this
/// element. A child's height is its layout element's preferred height when set, else its own.
class VerticalLayoutGroup : public Component {
public:
    /// Space inside the edges: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    float spacing = 0.0f;
    /// Gives every child the full width inside the padding.
    bool childControlWidth = true;

    /// Places the children now.
    void Apply();
    /// Height the children need with padding and spacing.
    float preferredHeight() const;
    /// Widest child plus the horizontal padding.
    float preferredWidth() const;
};

/// Preferred size of an element for layout: its layout element's, else its group's, else its
/// text's, else its own rectangle's.
glm::vec2 PreferredSizeOf(const RectTransform& element);

}  // namespace engine
