#include "audio/ComboMeterLabel.h"

#include "base/EventManager.h"
#include "engine/ui/Text.h"

void ComboMeterLabel::OnEnable() {
    EventManager::OnMotionBlur.Subscribe(this, &ComboMeterLabel::OnMotionBlur);
}

void ComboMeterLabel::OnDisable() {
    EventManager::OnMotionBlur.Unsubscribe(this, &ComboMeterLabel::OnMotionBlur);
}

void ComboMeterLabel::OnMotionBlur(float, bool enabled) {
    if (engine::Text* t = text.get()) t->text = enabled ? slowMotion : filling;
}
