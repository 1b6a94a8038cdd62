#include "audio/ComboMeterBuilder.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "audio/ComboMeterLabel.h"
#include "audio/SlowMotionLogic.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/SoftShapes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace audio {

namespace {
// The meter's look, in canvas units: a milky disc a little larger than the largest step, a pale
// track under every step, steps drawn as rings this wide, and a caption under the disc.
constexpr float kBackGrowth = 1.12f;
constexpr float kRingWidth = 7.0f;
constexpr int kRingTexture = 256;
constexpr glm::vec4 kBackColour{1.0f, 1.0f, 1.0f, 0.78f};
constexpr glm::vec4 kTrackColour{0.45f, 0.32f, 0.43f, 0.22f};
constexpr glm::vec4 kCaptionColour{0.25f, 0.15f, 0.24f, 1.0f};
constexpr int kCaptionSize = 44;
constexpr float kCaptionHalo = 5.0f;

// A centred round part of the meter's face, `side` units across.
engine::RawImage* RoundPart(const std::string& name, engine::GameObject& face, float side,
                            std::shared_ptr<engine::Texture> texture) {
    auto* go = engine::GameObject::Create(name, face.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f});
    rect->SetSizeDelta({side, side});
    auto* image = go->AddComponent<engine::RawImage>();
    image->texture = std::move(texture);
    image->raycastTarget = false;
    return image;
}

// The caption under the disc, "COMBO" or "SLOW MOTION", with a light halo over any tube.
void AddCaption(engine::GameObject& face, float side) {
    auto* go = engine::GameObject::Create("ComboCaption", face.transform(), false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Hung from its top edge just under the disc, two lines deep, no wider than the disc: the
    // meter sits in a corner, so a wider caption would run off the screen.
    rect->SetAnchors({0.5f, 0.5f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({side * kBackGrowth, kCaptionSize * 2.6f});
    rect->SetAnchoredPosition({0.0f, -(side * kBackGrowth * 0.5f + kCaptionSize * 0.15f)});
    auto* text = go->AddComponent<engine::Text>();
    text->text = ComboMeterLabel::filling;
    text->fontSize = kCaptionSize;
    text->color = kCaptionColour;
    text->alignment = engine::TextAnchor::UpperCenter;
    text->outlineColor = glm::vec4(1.0f);
    text->outlineWidth = kCaptionHalo;
    go->AddComponent<ComboMeterLabel>()->text = text;
    go->SetActive(true);
}

// Side the logic gives its image k: the first child is the largest.
float Side(int k) {
    return SlowMotionLogic::defaultSide * (1.0f - SlowMotionLogic::sizeStep * static_cast<float>(k));
}

// The meter's face, drawn just before (under) the meter on the same rectangle: a milky disc
// with a pale track for every step, and the caption. It is the meter's sibling, so the meter's
// children stay one image each.
void AddFace(engine::GameObject& meter, const std::vector<std::shared_ptr<engine::Texture>>& rings) {
    engine::Transform* parent = meter.transform()->parent();
    auto* face = engine::GameObject::Create("ComboFace", parent);
    if (parent) face->transform()->SetSiblingIndex(meter.transform()->GetSiblingIndex());
    auto* rect = face->AddComponent<engine::RectTransform>();
    if (const auto* m = meter.GetComponent<engine::RectTransform>()) {
        rect->SetAnchorMin(m->anchorMin());
        rect->SetAnchorMax(m->anchorMax());
        rect->SetPivot(m->pivot());
        rect->SetSizeDelta(m->sizeDelta());
        rect->SetAnchoredPosition(m->anchoredPosition());
    }
    RoundPart("ComboBack", *face, SlowMotionLogic::defaultSide * kBackGrowth,
              engine::SoftShapes::Ring(kRingTexture, 0.0f, "Combo back"))
        ->color = kBackColour;
    for (std::size_t k = 0; k < rings.size(); ++k)
        RoundPart("ComboTrack" + std::to_string(k), *face, Side(static_cast<int>(k)), rings[k])->color = kTrackColour;
    AddCaption(*face, SlowMotionLogic::defaultSide);
}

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
    std::vector<std::shared_ptr<engine::Texture>> rings;
    for (int k = 0; k < imageCount; ++k) {
        rings.push_back(engine::SoftShapes::Ring(kRingTexture, std::max(0.0f, 1.0f - kRingWidth / (0.5f * Side(k))),
                                                 "Combo ring " + std::to_string(k)));
        auto* image = engine::GameObject::Create("ComboImage" + std::to_string(k), meter.transform())
                          ->AddComponent<engine::Image>();
        // Each step is a ring that sweeps round from the top; the smallest fills first.
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Radial360;
        image->texture = rings.back();
        image->raycastTarget = false;
    }
    auto* logic = meter.AddComponent<SlowMotionLogic>();
    PlaceInHudCorner(meter, logic->defaultSize);
    AddFace(meter, rings);
    return logic;
}

}  // namespace audio
