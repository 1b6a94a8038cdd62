#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

/// How an image shows only part of itself.
enum class ImageType { Simple, Filled };
/// Direction in which a filled image grows with its fill amount.
enum class FillMethod {
    /// From the left edge to the right.
    Horizontal,
    /// From the bottom edge up.
    Vertical,
    /// A sweep about the centre starting at the top, clockwise unless told otherwise.
    Radial360,
};

/// A UI image: a rectangle tinted by its colour, optionally textured, of which a filled image
/// shows the part its fill amount selects.
class Image : public Graphic {
public:
    /// Rectangle size in canvas units, used when the object has no RectTransform.
    glm::vec2 size{100.0f, 100.0f};
    /// Sampled over the rectangle and multiplied by the colour; none draws the plain colour.
    std::shared_ptr<Texture> texture;
    /// Simple images ignore the fill amount; filled ones show the part it selects.
    ImageType type = ImageType::Simple;
    /// How a filled image grows.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Radial sweep direction as seen on screen.
    bool fillClockwise = true;

    /// Visible fraction of a filled image, 0 (nothing) to 1 (all of it).
    float fillAmount() const { return fillAmount_; }
    /// Sets the fill amount, clamped to 0..1.
    void SetFillAmount(float amount);

    glm::vec2 naturalSize() const override { return size; }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
