#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

/// Scales its element down, evenly and about its pivot, so that it fits inside its parent's
/// rectangle less a margin on each side (a card taller than a landscape window, say); it never
/// grows the element beyond its own size. A centred element stays centred while it is clear of
/// the bottom strip, and is centred in the room above the strip otherwise. Checked every frame,
/// so a resized window re-fits it.
class ShrinkToFit : public Component {
public:
    /// Space kept free inside the parent on the left and right (x) and at the bottom and top
    /// (y), in the parent's units.
    glm::vec2 margin{0.0f};
    /// Extra space kept free at the bottom only (a banner's strip, for instance).
    float bottomMargin = 0.0f;

    /// Fits the element now (the per-frame check calls this).
    void Apply();
    void LateUpdate() override { Apply(); }
};

}  // namespace engine
