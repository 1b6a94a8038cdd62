#pragma once
#include "engine/Component.h"

namespace engine {

/// Overrides the sizes layout groups use for this element; a negative size means unset.
class LayoutElement : public Component {
public:
    /// Leaves the element out of its parent's layout.
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine
