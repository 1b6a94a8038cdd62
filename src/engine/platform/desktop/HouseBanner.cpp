#include "engine/platform/desktop/HouseBanner.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::desktop::HouseBanner {
namespace {
constexpr glm::vec4 kPanelColour{0.07f, 0.06f, 0.13f, 0.94f};
constexpr glm::vec4 kAccentColour{1.0f, 0.58f, 0.22f, 1.0f};
constexpr glm::vec4 kTextColour{0.96f, 0.94f, 1.0f, 1.0f};
// Thickness of the accent line along the banner's inner edge, in banner units.
constexpr float kAccentThickness = 2.0f;
// The message's height in banner units: a third of the standard banner.
constexpr int kTextSize = 15;

RectTransform* Child(const std::string& name, Transform* parent) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rect->Stretch();
    return rect;
}
}  // namespace

GameObject* Build(int viewId, AdSize size, AdPosition position) {
    auto* root = GameObject::Create("AdBanner" + std::to_string(viewId), nullptr, false);
    root->DontDestroyOnLoad();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {kReferenceWidth, kReferenceWidth * 1920.0f / 1080.0f};
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    canvas->sortingOrder = kSortingOrder;

    const bool bottom = position == AdPosition::Bottom;
    auto* panel = GameObject::Create("Panel", root->transform())->AddComponent<RectTransform>();
    panel->SetAnchors({0.5f, bottom ? 0.0f : 1.0f});
    panel->SetPivot({0.5f, bottom ? 0.0f : 1.0f});
    panel->SetSizeDelta({static_cast<float>(size.width), static_cast<float>(size.height)});
    panel->SetAnchoredPosition({0.0f, 0.0f});
    // Like an ad on a phone, the banner catches the fingers that land on it.
    panel->gameObject()->AddComponent<Image>()->color = kPanelColour;
    panel->gameObject()->AddComponent<LayoutName>()->name = "banner";

    // The accent runs along the edge that faces the game.
    auto* accent = Child("Accent", panel->transform());
    accent->SetAnchorMin({0.0f, bottom ? 1.0f : 0.0f});
    accent->SetAnchorMax({1.0f, bottom ? 1.0f : 0.0f});
    accent->SetPivot({0.5f, bottom ? 1.0f : 0.0f});
    accent->SetSizeDelta({0.0f, kAccentThickness});
    auto* accentImage = accent->gameObject()->AddComponent<Image>();
    accentImage->color = kAccentColour;
    accentImage->raycastTarget = false;

    auto* text = Child("Message", panel->transform())->gameObject()->AddComponent<Text>();
    text->text = kMessage;
    text->fontSize = kTextSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = kTextColour;
    return root;
}

}  // namespace engine::desktop::HouseBanner
