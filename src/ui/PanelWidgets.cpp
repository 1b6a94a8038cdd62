#include "ui/PanelWidgets.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace panel {
namespace {
// Width of the card's edge line, in canvas units.
constexpr float kEdge = 3.0f;
}  // namespace

engine::RectTransform* Element(const std::string& name, engine::Transform* parent, glm::vec2 size, glm::vec2 position) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Image* Box(const std::string& name, engine::Transform* parent, glm::vec2 size, glm::vec2 position,
                   const glm::vec4& color) {
    auto* image = Element(name, parent, size, position)->gameObject()->AddComponent<engine::Image>();
    image->size = size;
    image->color = color;
    return image;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    glm::vec2 size, glm::vec2 position, engine::TextAnchor alignment, const glm::vec4& color) {
    auto* label = Element(name, parent, size, position)->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    return label;
}

engine::Button* TextButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                           glm::vec2 size, glm::vec2 position, const glm::vec4& fill, const glm::vec4& textColor,
                           std::function<void()> onClick) {
    engine::Image* face = Box(name, parent, size, position, fill);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    Label("Caption", face->transform(), caption, static_cast<int>(size.y * 0.42f), size, {0.0f, 0.0f},
          engine::TextAnchor::MiddleCenter, textColor);
    return button;
}

engine::Transform* Overlay(const std::string& name, int sortingOrder, glm::vec2 cardSize) {
    auto* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    auto* coverObject = engine::GameObject::Create("Cover", root->transform());
    coverObject->AddComponent<engine::RectTransform>()->Stretch();
    coverObject->AddComponent<engine::Image>()->color = colors::kCover;
    Box("CardEdge", coverObject->transform(), cardSize + glm::vec2(2.0f * kEdge), {0.0f, 0.0f}, colors::kCardEdge);
    return Box("Card", coverObject->transform(), cardSize, {0.0f, 0.0f}, colors::kCard)->transform();
}

engine::GameObject* Root(engine::Transform* card) { return card->parent()->parent()->gameObject(); }

}  // namespace panel
