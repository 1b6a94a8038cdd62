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

    Text() { raycastTarget = false; }
    /// Size of the text in canvas units as the font measures it.
    glm::vec2 preferredSize() const;
    glm::vec2 naturalSize() const override { return preferredSize(); }
};

}  // namespace engine
