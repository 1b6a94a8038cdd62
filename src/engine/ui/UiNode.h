#pragma once
#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Transform;

/// Where an element sits: from its own units (origin at its pivot) to screen pixels, and its
/// rectangle in own units.
struct UiNode {
    glm::mat4 toScreen{1.0f};
    UiRect rect;
    /// The root canvas above, or nullptr when the object is not under one.
    const Canvas* canvas = nullptr;

    /// The rectangle's corners in screen pixels.
    UiQuad Corners() const;
};

/// Placement of elements through the parent chain (shared by rectangles, drawing and raycasts).
namespace UiNodes {
/// The node of a root canvas for the current screen size.
UiNode ForCanvas(const Canvas& canvas);
/// The node of a child given its parent's node. An object without a RectTransform is placed by
/// its Transform alone, with a rectangle centred on it of its graphic's natural size.
UiNode ForChild(const UiNode& parent, const Transform& child);
/// The node of any object, walking up to its root canvas.
UiNode Resolve(const Transform& transform);
}  // namespace UiNodes

}  // namespace engine
