#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace ui {

/// Top corner of the screen an element is pinned to.
enum class UIPosition : std::int32_t { topLeft = 0, topRight = 1 };

/// Pins an object near a top corner of the view of the camera above it.
class SetUIElementPosition : public engine::Component {
public:
    UIPosition position = UIPosition::topLeft;
    /// The camera among the object's ancestors, found on waking.
    engine::Handle<engine::Camera> UICam;
    /// The object's own rectangle.
    engine::Handle<engine::RectTransform> rectTransform;

    /// Anchors the rectangle at the point of the main camera's view where the object stands.
    void DOIt();

    void Awake() override;
    /// Places the object 0.4 units in from the side and 0.8 down from the top of the view, at
    /// its own depth.
    void Start() override;
};

}  // namespace ui
