#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiFocus.h"

namespace engine {
class RectTransform;
}

namespace ui {

/// A horizontal slider over a bar (a volume): a press on it sets the value where it lands and a
/// drag follows the finger or the mouse until it lifts; with the focus, Left and Right step it
/// down and up. The value runs from 0 at the bar's left end to 1 at its right end; every change
/// goes to onChange (which stores and shows it).
class VolumeSlider : public engine::Component, public engine::PointerHandler, public engine::FocusKeyHandler {
public:
    /// The bar whose ends are 0 and 1 (the slider's own rectangle when not set).
    engine::Handle<engine::RectTransform> bar;
    /// Change of one key step.
    float keyStep = 0.1f;
    /// The value now (what onChange last set, or what the panel shows).
    float value = 0.0f;
    /// Called with each new value, clamped to 0..1.
    std::function<void(float)> onChange;

    /// Whether a press is being dragged now.
    bool dragging() const { return _dragging; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    bool OnFocusKey(engine::NavKey key, engine::GameObject* focused) override;
    void Update() override;

private:
    // Sets the value at a touch position (pixels from the top-left, y down).
    void SetAt(float screenX);
    void Set(float v);
    bool _dragging = false;
};

}  // namespace ui
