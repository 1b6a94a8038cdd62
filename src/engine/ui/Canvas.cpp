/*
 * Works out a canvas's scale and size from the current screen at each call, caching nothing, and
 * hooks up the UI's frame steps when a canvas wakes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace engine {

float Canvas::scaleFactor() const {
    // Keeps both divisors at 1 or more, so a zero reference size cannot divide by zero.
    glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    float byWidth = std::log(static_cast<float>(Screen::width()) / ref.x);
    float byHeight = std::log(static_cast<float>(Screen::height()) / ref.y);
    if (scaleMode == ScaleMode::Expand) return std::exp(std::min(byWidth, byHeight));
    // Blending logarithms makes opposite ratios cancel: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average gives 1.25.
    return std::exp(byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    EventSystem::Ensure();
}

void Canvas::ForceUpdateCanvases() {
    UiLayout::Rebuild();
}

}  // namespace engine
