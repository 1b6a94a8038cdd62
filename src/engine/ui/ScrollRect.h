#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class RectTransform;

/// A scroll view: moves its content inside the viewport by finger drag, mouse wheel over the
/// viewport, and the navigation keys, never past the content's ends.
///
/// The content is expected anchored at the viewport's top with its pivot at its top (a list that
/// grows downwards): its anchored y then runs from 0 (top shown) to content height − viewport
/// height (bottom shown); horizontally from 0 to −(content width − viewport width).
class ScrollRect : public Component {
public:
    /// What moves; nothing scrolls without it.
    RectTransform* content = nullptr;
    /// The visible window; nullptr uses this object's own rectangle.
    RectTransform* viewport = nullptr;
    /// Axes the content may move along.
    bool vertical = true;
    bool horizontal = false;
    /// Canvas units per wheel step.
    float scrollSensitivity = 60.0f;
    /// Canvas units per arrow key press (page keys move a viewport height).
    float keyStep = 60.0f;

    /// 1 with the top shown, 0 with the bottom shown.
    float verticalNormalizedPosition() const;
    /// Scrolls to a fraction of the way from the bottom (0) to the top (1).
    void SetVerticalNormalizedPosition(float value);
    /// Puts the content back within its ends.
    void Clamp();
    /// Scrolls, at this frame's and the next frame's update (so that a list laid out at the end
    /// of this frame is placed), just far enough that the element lies inside the viewport.
    void Reveal(RectTransform* element);

    void Update() override;

private:
    RectTransform* Viewport() const;
    float MaxScroll() const;
    void ApplyReveal();
    bool dragging_ = false;
    Handle<RectTransform> reveal_;
    int revealUpdates_ = 0;
};

}  // namespace engine
