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
};

/// Every visible graphic under an active root canvas in drawing order: roots by sorting order,
/// then depth first in hierarchy order (later siblings on top).
std::vector<UiItem> CollectUiGraphics();

}  // namespace engine
