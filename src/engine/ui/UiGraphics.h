#pragma once
#include <vector>

#include "engine/ui/UiNode.h"

namespace engine {

class Graphic;

/// A graphic as the canvas sees it this frame.
struct UiItem {
    Graphic* graphic = nullptr;
    UiNode node;
    /// Product of the canvas groups' alphas above it.
    float groupAlpha = 1.0f;
    /// False when a canvas group above lets pointer input through.
    bool blocksRaycasts = true;
    /// Set below a RectMask2D: only the part inside `clip` (screen pixels) is drawn and hit.
    bool clipped = false;
    UiRect clip;
};

/// Every visible graphic under an active root canvas in drawing order: roots by sorting order,
/// then depth first in hierarchy order (later siblings on top). Below a RectMask2D, elements
/// wholly outside the mask are left out with their subtrees.
std::vector<UiItem> CollectUiGraphics();

}  // namespace engine
