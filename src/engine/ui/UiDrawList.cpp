#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextHalo.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiTargets.h"

namespace engine::UiMeshes {
namespace {
// Emits the local quad [lo, hi] with texture coordinates [uvLo, uvHi].
void Quad(const UiNode& node, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color,
          std::vector<UiVertex>& out) {
    auto at = [&](float fx, float fy) {
        glm::vec2 local(lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy);
        glm::vec2 uv(uvLo.x + (uvHi.x - uvLo.x) * fx, uvLo.y + (uvHi.y - uvLo.y) * fy);
        return UiVertex{glm::vec2(node.toScreen * glm::vec4(local, 0.0f, 1.0f)), uv, color};
    };
    UiVertex a = at(0, 0), b = at(0, 1), c = at(1, 1), d = at(1, 0);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Point of the rectangle's edge on the ray from its centre at an angle clockwise from up (turns).
glm::vec2 EdgeAt(const UiRect& r, float turns) {
    float a = turns * 6.28318530718f;
    glm::vec2 dir(std::sin(a), std::cos(a));
    glm::vec2 half = r.size * 0.5f;
    float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return r.center() + dir * std::min(tx, ty);
}

void Radial(const Image& image, const UiNode& node, const glm::vec4& color, std::vector<UiVertex>& out) {
    const UiRect& r = node.rect;
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    float fill = image.fillAmount();
    // Sweep boundaries: start, the corners passed (so each slice meets one edge), end.
    float corner = std::atan2(r.size.x, r.size.y) / 6.28318530718f;
    std::vector<float> cuts{0.0f};
    for (float c : {corner, 0.5f - corner, 0.5f + corner, 1.0f - corner})
        if (c < fill) cuts.push_back(c);
    cuts.push_back(fill);
    float sign = image.fillClockwise ? 1.0f : -1.0f;
    auto vertex = [&](glm::vec2 local) {
        glm::vec2 uv = (local - r.min) / r.size;
        return UiVertex{glm::vec2(node.toScreen * glm::vec4(local, 0.0f, 1.0f)), uv, color};
    };
    UiVertex centre = vertex(r.center());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i + 1] <= cuts[i]) continue;
        out.insert(out.end(), {centre, vertex(EdgeAt(r, sign * cuts[i])), vertex(EdgeAt(r, sign * cuts[i + 1]))});
    }
}
}  // namespace

void AppendImage(const Image& image, const UiNode& node, const glm::vec4& color, std::vector<UiVertex>& out) {
    glm::vec2 lo = node.rect.min;
    glm::vec2 hi = node.rect.max();
    if (image.type == ImageType::Simple || image.fillAmount() >= 1.0f) {
        Quad(node, lo, hi, {0, 0}, {1, 1}, color, out);
        return;
    }
    float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            Quad(node, lo, {lo.x + (hi.x - lo.x) * fill, hi.y}, {0, 0}, {fill, 1}, color, out);
            return;
        case FillMethod::Vertical:
            Quad(node, lo, {hi.x, lo.y + (hi.y - lo.y) * fill}, {0, 0}, {1, fill}, color, out);
            return;
        case FillMethod::Radial360:
            Radial(image, node, color, out);
            return;
    }
}

void AppendRawImage(const RawImage& image, const UiNode& node, const glm::vec4& color, std::vector<UiVertex>& out) {
    glm::vec2 uvLo(image.uvRect.x, image.uvRect.y);
    Quad(node, node.rect.min, node.rect.max(), uvLo, uvLo + glm::vec2(image.uvRect.z, image.uvRect.w), color, out);
}

namespace {
// The plane a graphic is drawn on: its root canvas's for a camera canvas, else 0 (over the scene).
float PlaneOf(const UiNode& node) {
    const Canvas* c = node.canvas;
    if (!c || c->renderMode != Canvas::RenderMode::ScreenSpaceCamera) return 0.0f;
    // A plane at or behind the camera would vanish: keep it just in front.
    return std::max(c->planeDistance, 1e-3f);
}

float CanvasScale(const UiNode& node) {
    return node.canvas && node.canvas->scaleFactor() > 0.0f ? node.canvas->scaleFactor() : 1.0f;
}

// Screen pixels per unit of the node's rectangle along its longer-kept axis: a text scaled up
// is rendered large rather than stretched, and one turned edge-on keeps its size.
float ShownScale(const UiNode& node) {
    const float shown = std::max(glm::length(glm::vec2(node.toScreen[0])), glm::length(glm::vec2(node.toScreen[1])));
    return std::isfinite(shown) && shown > 0.0f ? shown : CanvasScale(node);
}

// A warm yellow that stands out on the game's teal, dark and pale panels alike.
constexpr glm::vec4 kFocusColour{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kHoverLighten{1.0f, 1.0f, 1.0f, 0.16f};
constexpr glm::vec4 kHoverDarken{0.0f, 0.0f, 0.0f, 0.10f};

// The frame around the focused control while the keyboard or a pad is in use: four bars just outside its
// rectangle, 3 pixels thick with a 3-pixel gap, turned and scaled with the button, clipped as
// the button's own graphic is (an entry half scrolled out of a list is framed inside the list).
void AppendFocusFrame(std::vector<UiDraw>& draws, GameObject* focused, const UiItem* clipOf) {
    const UiNode node = UiNodes::Resolve(*focused->transform());
    const float scale = node.canvas && node.canvas->scaleFactor() > 0.0f ? node.canvas->scaleFactor() : 1.0f;
    const float t = kFocusFrameThickness / scale;
    const glm::vec2 lo = node.rect.min - glm::vec2(2.0f * t), hi = node.rect.max() + glm::vec2(2.0f * t);
    UiDraw d;
    d.planeDistance = PlaneOf(node);
    if (clipOf) {
        d.clipped = clipOf->clipped;
        d.clip = clipOf->clip;
    }
    Quad(node, lo, {hi.x, lo.y + t}, {0, 0}, {1, 1}, kFocusColour, d.vertices);
    Quad(node, {lo.x, hi.y - t}, hi, {0, 0}, {1, 1}, kFocusColour, d.vertices);
    Quad(node, {lo.x, lo.y + t}, {lo.x + t, hi.y - t}, {0, 0}, {1, 1}, kFocusColour, d.vertices);
    Quad(node, {hi.x - t, lo.y + t}, {hi.x, hi.y - t}, {0, 0}, {1, 1}, kFocusColour, d.vertices);
    draws.push_back(std::move(d));
}

// The mouse's highlight of the control under it: a veil over its rectangle that lightens a dark
// control and darkens a light one, clipped as the control's own graphic is.
void AppendHoverVeil(std::vector<UiDraw>& draws, GameObject* hovered, const UiItem& shownBy) {
    const UiNode node = UiNodes::Resolve(*hovered->transform());
    const glm::vec4 ground = shownBy.graphic->color;
    const float light = 0.2126f * ground.r + 0.7152f * ground.g + 0.0722f * ground.b;
    const glm::vec4 veil = light > 0.6f ? kHoverDarken : kHoverLighten;
    UiDraw d;
    d.planeDistance = PlaneOf(node);
    d.clipped = shownBy.clipped;
    d.clip = shownBy.clip;
    Quad(node, node.rect.min, node.rect.max(), {0, 0}, {1, 1}, glm::vec4(glm::vec3(veil), veil.a * shownBy.groupAlpha),
         d.vertices);
    draws.push_back(std::move(d));
}
}  // namespace

std::vector<UiDraw> Collect() {
    std::vector<UiDraw> draws;
    const UiItem* current = nullptr;
    auto sameClip = [](const UiDraw& d, const UiItem& item) {
        if (d.clipped != item.clipped) return false;
        return !d.clipped || (d.clip.min == item.clip.min && d.clip.size == item.clip.size);
    };
    auto shapes = [&draws, &current, &sameClip](const Texture* texture, float plane) -> std::vector<UiVertex>& {
        if (draws.empty() || draws.back().isText || draws.back().texture != texture ||
            draws.back().planeDistance != plane || !sameClip(draws.back(), *current)) {
            draws.emplace_back();
            draws.back().texture = texture;
            draws.back().planeDistance = plane;
            draws.back().clipped = current->clipped;
            draws.back().clip = current->clip;
        }
        return draws.back().vertices;
    };
    const std::vector<UiItem> items = CollectUiGraphics();
    GameObject* focused = UiFocus::shown() ? UiFocus::FocusedAmong(items) : nullptr;
    GameObject* hovered = PointerInput::hoverPosition() ? EventSystem::hovered() : nullptr;
    if (hovered && !UiTargets::Interactable(hovered)) hovered = nullptr;
    const UiItem* focusedItem = nullptr;
    const UiItem* hoveredItem = nullptr;
    auto shows = [](const UiItem& item, GameObject* control) {
        return control && (item.graphic->gameObject() == control || UiTargets::PointerTarget(*item.graphic) == control);
    };
    for (const UiItem& item : items) {
        current = &item;
        if (!focusedItem && shows(item, focused)) focusedItem = &item;
        if (!hoveredItem && shows(item, hovered)) hoveredItem = &item;
        glm::vec4 color = item.graphic->color;
        color.a *= item.groupAlpha;
        if (color.a <= 0.0f) continue;
        const float plane = PlaneOf(item.node);
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AppendImage(*image, item.node, color, shapes(image->texture.get(), plane));
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            AppendRawImage(*raw, item.node, color, shapes(raw->texture.get(), plane));
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic); text && !text->text.empty()) {
            UiDraw d;
            d.isText = true;
            d.planeDistance = plane;
            d.text = text->Shown(item.node.rect.size.x);
            d.scale = ShownScale(item.node);
            d.scaled = std::abs(d.scale - CanvasScale(item.node)) > 1e-3f * CanvasScale(item.node);
            d.pixelSize = static_cast<float>(text->fontSize) * d.scale;
            d.outlineColor = glm::vec3(text->outlineColor);
            d.outlinePixels = HaloPixels(text->outlineWidth, d.scale);
            d.alignment = text->alignment;
            d.color = color;
            d.node = item.node;
            d.clipped = item.clipped;
            d.clip = item.clip;
            draws.push_back(std::move(d));
        }
    }
    std::erase_if(draws, [](const UiDraw& d) { return !d.isText && d.vertices.empty(); });
    if (hoveredItem) AppendHoverVeil(draws, hovered, *hoveredItem);
    // A control waiting to be scrolled into sight is framed once it shows.
    if (focusedItem) AppendFocusFrame(draws, focused, focusedItem);
    return draws;
}

std::vector<UiDraw> TakeSceneDraws(std::vector<UiDraw>& draws) {
    std::vector<UiDraw> scene;
    for (UiDraw& d : draws)
        if (d.planeDistance > 0.0f) scene.push_back(std::move(d));
    std::erase_if(draws, [](const UiDraw& d) { return d.planeDistance > 0.0f; });
    return scene;
}

}  // namespace engine::UiMeshes
