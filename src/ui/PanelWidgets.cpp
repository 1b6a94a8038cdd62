/*
 * Assembles pop-up panels out of engine objects, each helper building on a simpler one: Element
 * makes a placed rectangle, Box and Label add an image or a text to it, and TextButton combines
 * both with a click listener. Overlay nests canvas, cover, frame and card, and returns the card
 * for callers to fill. ResizeCard and Root find their way back through that same nesting, so a
 * change to it in Overlay has to be carried into both. Rounded corners come from generated masks
 * that boxes of the same shape share.
 */
#include "ui/PanelWidgets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShrinkToFit.h"

namespace ui {

namespace panel {
namespace {
// Width of the card's edge line, in canvas units.
constexpr float kEdge = 3.0f;
// Mask texels per canvas unit: about one per screen pixel on a phone-sized window.
constexpr float kTexelsPerUnit = 0.5f;
// Space kept free around a card that has to shrink to fit the window, in canvas units.
constexpr float kFitMargin = 40.0f;

// A white mask of a rounded rectangle whose texels match the box's size, so the corners stay
// round whatever the box's proportions; the edge is smoothed over one texel. Shared per shape.
std::shared_ptr<engine::Texture> RoundedMask(glm::vec2 size, float radius) {
    // Entries are never removed, so each distinct shape keeps its texture until the program ends.
    static std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Texture>> cache;
    const int w = std::max(2, static_cast<int>(std::lround(size.x * kTexelsPerUnit)));
    const int h = std::max(2, static_cast<int>(std::lround(size.y * kTexelsPerUnit)));
    // A radius beyond half the shorter side is cut to that half, which gives a pill or a circle. A
    // 900 by 1480 card with radius 28 becomes a mask of 450 by 740 texels with r = 14.
    const float r = std::min(radius * kTexelsPerUnit, static_cast<float>(std::min(w, h)) / 2.0f);
    // The radius enters the key in quarter texels (14 becomes 56), so radii that round to the same
    // quarter share one mask.
    auto key = std::make_tuple(w, h, static_cast<int>(std::lround(r * 4.0f)));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance from the texel's centre to the rectangle shrunk by the radius.
            float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - w / 2.0f) - (w / 2.0f - r), 0.0f);
            float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - h / 2.0f) - (h / 2.0f - r), 0.0f);
            // In that 450-texel mask, the middle of the left edge has dx = 13.5 and dy = 0, so
            // coverage is 14 - 13.5 + 0.5 = 1 and straight edges stay solid. The corner texel lies
            // about 19.1 away and is clamped to 0.
            float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            // Only the alpha byte is written; the colour bytes stay at 255, so the image's own
            // colour can tint the mask.
            px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    auto texture = std::make_shared<engine::Texture>(w, h, std::move(px), "PanelRoundedMask");
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    cache.emplace(key, texture);
    return texture;
}
}  // namespace

engine::RectTransform* Element(const std::string& name, engine::Transform* parent, glm::vec2 size, glm::vec2 position) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Image* Box(const std::string& name, engine::Transform* parent, glm::vec2 size, glm::vec2 position,
                   const glm::vec4& color, float radius) {
    auto* image = Element(name, parent, size, position)->gameObject()->AddComponent<engine::Image>();
    // The image keeps a size of its own beside the rectangle's, so both must be set, here and in
    // ResizeCard.
    image->size = size;
    image->color = color;
    if (radius > 0.0f) image->texture = RoundedMask(size, radius);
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
    engine::Image* face = Box(name, parent, size, position, fill, std::min(kRadius, size.y / 2.0f));
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    // The caption's size follows the button's height: 96 units give 40.32, cut to 40. Its
    // rectangle is as large as the face, so long captions have the full width.
    Label("Caption", face->transform(), caption, static_cast<int>(size.y * 0.42f), size, {0.0f, 0.0f},
          engine::TextAnchor::MiddleCenter, textColor);
    return button;
}

engine::Transform* Overlay(const std::string& name, int sortingOrder, glm::vec2 cardSize) {
    auto* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
    canvas->sortingOrder = sortingOrder;
    auto* coverObject = engine::GameObject::Create("Cover", root->transform());
    coverObject->AddComponent<engine::RectTransform>()->Stretch();
    coverObject->AddComponent<engine::Image>()->color = colors::kCover;
    // The card and its edge shrink together when the window is too short for them, clear of
    // the banner's strip.
    auto* frame = Element("Frame", coverObject->transform(), cardSize + glm::vec2(2.0f * kEdge));
    auto* fit = frame->gameObject()->AddComponent<engine::ShrinkToFit>();
    fit->margin = {kFitMargin, kFitMargin};
    fit->bottomMargin = kBannerStrip;
    // The edge is a full box behind the card, not an outline, so it is made before the card that
    // covers it. Its radius is larger by kEdge, which keeps the line equally wide around the
    // corners.
    Box("CardEdge", frame->transform(), cardSize + glm::vec2(2.0f * kEdge), {0.0f, 0.0f}, colors::kCardEdge,
        kRadius + kEdge);
    engine::Transform* card =
        Box("Card", frame->transform(), cardSize, {0.0f, 0.0f}, colors::kCard, kRadius)->transform();
    fit->Apply();
    return card;
}

// Works only on a card from Overlay, since it needs the frame as parent and a sibling named
// "CardEdge". Children of the card are not moved: their positions count from its centre, so
// anything placed against the top or foot must be placed again.
void ResizeCard(engine::Transform* card, glm::vec2 cardSize) {
    engine::Transform* frame = card->parent();
    const glm::vec2 edged = cardSize + glm::vec2(2.0f * kEdge);
    frame->gameObject()->GetComponent<engine::RectTransform>()->SetSizeDelta(edged);
    auto resize = [](engine::Transform* t, glm::vec2 size, float radius) {
        t->gameObject()->GetComponent<engine::RectTransform>()->SetSizeDelta(size);
        auto* image = t->gameObject()->GetComponent<engine::Image>();
        image->size = size;
        // A new mask is needed because the old one, stretched to other proportions, would no
        // longer have round corners.
        image->texture = RoundedMask(size, radius);
    };
    resize(frame->Find("CardEdge"), edged, kRadius + kEdge);
    resize(card, cardSize, kRadius);
    // The fit was worked out for the old size, so it is applied again once the frame has its new
    // one.
    frame->gameObject()->GetComponent<engine::ShrinkToFit>()->Apply();
}

engine::GameObject* Root(engine::Transform* card) {
    // Climbs from the card through the frame and the cover to the canvas object; a transform from
    // any other depth would give the wrong object or run out of parents.
    return card->parent()->parent()->parent()->gameObject();
}

}  // namespace panel

}  // namespace ui
