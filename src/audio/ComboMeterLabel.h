#pragma once
#include "base/Event.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace audio {

/// The caption under the combo meter: "COMBO" while it fills, "SLOW MOTION" (on two lines, to
/// stay as narrow as the meter) while a full meter has slowed time down, following the
/// slow-motion events of the bus.
class ComboMeterLabel : public base::MonoBehaviorHelper {
public:
    static constexpr const char* filling = "COMBO";
    static constexpr const char* slowMotion = "SLOW\nMOTION";

    engine::Handle<engine::Text> text;

    /// Bus handler: slow motion is on while `enabled` is set.
    void OnMotionBlur(float amount, bool enabled);

    void OnEnable() override;

private:
    // Released right after each OnDisable.
    base::Subscription _blurSub;
};

}  // namespace audio
