/*
 * Subscribes on enable to the bus's motion-blur event and picks the caption by its flag alone,
 * ignoring the blur amount.
 */
#include "audio/ComboMeterLabel.h"

#include "base/EventManager.h"
#include "engine/ui/Text.h"

namespace audio {

void ComboMeterLabel::OnEnable() {
    _blurSub = base::EventManager::OnMotionBlur.Connect(this, &ComboMeterLabel::OnMotionBlur);
}

void ComboMeterLabel::OnMotionBlur(float, bool enabled) {
    if (engine::Text* t = text.get()) t->text = enabled ? slowMotion : filling;
}

}  // namespace audio
