/*
 * Swaps the caption's wording on each motion-blur event received since enabling, ignoring the blur
 * amount and a missing text.
 */
#include "audio/ComboMeterLabel.h"

#include "base/EventManager.h"
#include "engine/ui/Text.h"

void ComboMeterLabel::OnEnable() {
    _blurSub = EventManager::OnMotionBlur.Connect(this, &ComboMeterLabel::OnMotionBlur);
}

void ComboMeterLabel::OnMotionBlur(float, bool enabled) {
    if (engine::Text* t = text.get()) t->text = enabled ? slowMotion : filling;
}
