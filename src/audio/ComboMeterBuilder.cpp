#include "audio/ComboMeterBuilder.h"

#include <string>

#include "audio/SlowMotionLogic.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

SlowMotionLogic* BuildComboMeter(engine::GameObject& meter, int imageCount) {
    // The logic collects its images when it wakes, so they must exist before it is added.
    for (int k = 0; k < imageCount; ++k)
        engine::GameObject::Create("ComboImage" + std::to_string(k), meter.transform())->AddComponent<engine::Image>();
    return meter.AddComponent<SlowMotionLogic>();
}
