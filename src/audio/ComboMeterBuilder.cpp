#include "audio/ComboMeterBuilder.h"

#include <string>

#include "audio/SlowMotionLogic.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Gap between the meter's largest image and the screen's top and right edges, in canvas units.
constexpr float kCornerGap = 40.0f;

// Puts the meter on a screen canvas of its own in the top-right corner, unless it already sits
// under one; the canvas takes the meter's place in the hierarchy.
void PlaceInHudCorner(engine::GameObject& meter, float side) {
    for (engine::Transform* t = meter.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::Canvas>()) return;
    auto* canvasObject = engine::GameObject::Create("ComboMeterCanvas", meter.transform()->parent());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // Sized like the rest of the HUD: the reference fits the window whatever its shape.
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
    meter.transform()->SetParent(canvasObject->transform(), false);
    auto* rect = meter.GetComponent<engine::RectTransform>();
    if (!rect) rect = meter.AddComponent<engine::RectTransform>();
    rect->SetAnchors({1.0f, 1.0f});
    rect->SetSizeDelta({side, side});
    rect->SetAnchoredPosition({-(side * 0.5f + kCornerGap), -(side * 0.5f + kCornerGap)});
}
}  // namespace

SlowMotionLogic* BuildComboMeter(engine::GameObject& meter, int imageCount) {
    // The logic collects its images when it wakes, so they must exist before it is added.
    for (int k = 0; k < imageCount; ++k) {
        auto* image = engine::GameObject::Create("ComboImage" + std::to_string(k), meter.transform())
                          ->AddComponent<engine::Image>();
        // Each step sweeps around its square from the top, so the nested squares read as rings.
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Radial360;
    }
    auto* logic = meter.AddComponent<SlowMotionLogic>();
    PlaceInHudCorner(meter, logic->defaultSize);
    return logic;
}
