/*
 * Turns touches and the Left and Right keys into one value between 0 and 1. A press starts a drag,
 * and Update looks the finger up again each frame while it lasts. Both inputs end in Set, which
 * clamps and reports only real changes.
 */
#include "ui/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"

namespace ui {

void VolumeSlider::Set(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    // Runs after the value is stored, so a handler that reads the slider sees the new number.
    if (onChange) onChange(v);
}

void VolumeSlider::SetAt(float screenX) {
    engine::Transform* t = bar ? bar->transform() : transform();
    const engine::UiRect shown = engine::QuadBounds(engine::UiNodes::Resolve(*t).Corners());
    if (shown.size.x <= 0.0f) return;
    // Whole percents: what the panel shows is what is kept.
    Set(std::round((screenX - shown.min.x) / shown.size.x * 100.0f) / 100.0f);
}

void VolumeSlider::OnPointerDown() {
    if (engine::Input::touchCount() == 0) return;
    _dragging = true;
    SetAt(engine::Input::GetTouch(0).position.x);
}

void VolumeSlider::OnPointerUp() {
    _dragging = false;
}

void VolumeSlider::Update() {
    if (!_dragging) return;
    // The touch can be gone while the drag flag is still set; reading touch 0 needs one to exist.
    if (engine::Input::touchCount() == 0) {
        _dragging = false;
        return;
    }
    SetAt(engine::Input::GetTouch(0).position.x);
}

bool VolumeSlider::OnFocusKey(engine::NavKey key, engine::GameObject*) {
    if (key != engine::NavKey::Left && key != engine::NavKey::Right) return false;
    // Whole steps, so ten presses always reach the ends exactly.
    const float steps = std::round(value / keyStep) + (key == engine::NavKey::Right ? 1.0f : -1.0f);
    // From 0.37 with a step of 0.1, Right rounds 3.7 to 4 and lands on 0.5; past the ends Set
    // clamps.
    Set(steps * keyStep);
    return true;
}

}  // namespace ui
