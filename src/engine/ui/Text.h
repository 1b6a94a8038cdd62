#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A UI text drawn from the platform's font; lines split at '\n'.
class Text : public Graphic {
public:
    /// The string shown (UTF-8).
    std::string text;
    /// Height of the font in canvas units.
    int fontSize = 40;
    /// Placement of the text block in the rectangle, and of each line within the block.
    TextAnchor alignment = TextAnchor::UpperLeft;

    /// Draws a line too wide for the rectangle cut short with "…" (the text itself stays whole).
    bool ellipsis = false;
    /// Colour of a halo drawn round the glyphs (its alpha is ignored); the halo keeps a text
    /// readable over any background. Drawn only with a positive `outlineWidth`.
    glm::vec4 outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Width of the halo in canvas units; 0 draws none.
    float outlineWidth = 0.0f;

    Text() { raycastTarget = false; }
    /// What is drawn in a rectangle of the given width (canvas units): the text, or with
    /// `ellipsis` the longest start of it that fits together with "…".
    const std::string& Shown(float width) const;
    /// Size of the text in canvas units as the font measures it.
    glm::vec2 preferredSize() const;
    glm::vec2 naturalSize() const override { return preferredSize(); }

private:
    // The last cut, kept while the text, size, width and font stay the same.
    mutable std::string cutFrom_;
    mutable std::string cut_;
    mutable float cutWidth_ = -1.0f;
    mutable int cutSize_ = -1;
    mutable const void* cutFont_ = nullptr;
};

}  // namespace engine
