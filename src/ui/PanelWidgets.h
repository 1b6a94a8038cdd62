#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace ui {

/// Building blocks of the pale pop-up panels (settings, notes): a canvas of their own over the
/// scene with a light cover, a white card, texts and flat buttons. Positions are canvas units
/// from the parent's centre (1080 × 1920 reference that fits the window whatever its shape; a
/// card taller than the window shrinks to fit above the banner's strip).
namespace panel {

/// Colours of the pale look.
namespace colors {
inline constexpr glm::vec4 kCover{0.97f, 0.97f, 0.98f, 0.82f};
inline constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCardEdge{0.80f, 0.82f, 0.86f, 1.0f};
inline constexpr glm::vec4 kText{0.13f, 0.15f, 0.19f, 1.0f};
inline constexpr glm::vec4 kQuietText{0.38f, 0.41f, 0.47f, 1.0f};
inline constexpr glm::vec4 kControl{0.91f, 0.92f, 0.94f, 1.0f};
inline constexpr glm::vec4 kTrack{0.80f, 0.82f, 0.86f, 1.0f};
inline constexpr glm::vec4 kAccent{0.22f, 0.50f, 0.88f, 1.0f};
inline constexpr glm::vec4 kOnAccent{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace colors

/// An element with a rectangle of `size` at `position` from the parent's centre.
engine::RectTransform* Element(const std::string& name, engine::Transform* parent, glm::vec2 size,
                               glm::vec2 position = glm::vec2(0.0f));
/// A coloured rectangle, its corners rounded by `radius` canvas units (0: square; half the
/// height: a pill or, on a square, a circle).
engine::Image* Box(const std::string& name, engine::Transform* parent, glm::vec2 size, glm::vec2 position,
                   const glm::vec4& color, float radius = 0.0f);
/// Corner radius of cards and buttons.
inline constexpr float kRadius = 28.0f;
/// A text in a rectangle, placed by `alignment` inside it.
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    glm::vec2 size, glm::vec2 position, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                    const glm::vec4& color = colors::kText);
/// A flat button with a centred caption; `onClick` runs on every click.
engine::Button* TextButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                           glm::vec2 size, glm::vec2 position, const glm::vec4& fill, const glm::vec4& textColor,
                           std::function<void()> onClick);
/// Height of the strip at the bottom kept for the banner: 50 of 320 units across the reference.
inline constexpr float kBannerStrip = 50.0f * 1080.0f / 320.0f;
/// A root canvas drawn above the scene (by `sortingOrder`) with a cover that catches every
/// touch, holding a white card of `cardSize` with a thin edge, shrunk to fit the window above
/// the banner's strip. Returns the card (see Root for the canvas object).
engine::Transform* Overlay(const std::string& name, int sortingOrder, glm::vec2 cardSize);
/// Gives an Overlay's card a new size (a card whose rows are stacked once they are built).
void ResizeCard(engine::Transform* card, glm::vec2 cardSize);
/// The canvas object that Overlay made for a card.
engine::GameObject* Root(engine::Transform* card);

}  // namespace panel

}  // namespace ui
