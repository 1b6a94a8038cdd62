#pragma once
#include <glm/vec4.hpp>

namespace world {

/// A colour as hue, saturation, lightness and alpha, the space the run's random colours are
/// drawn in.
struct TUNNELColor {
    /// Hue in [0, 1), a fraction of the full circle.
    float h = 0.0f;
    /// Saturation in [0, 1].
    float s = 0.0f;
    /// Lightness in [0, 1].
    float l = 0.0f;
    /// Alpha, carried through the conversions unchanged.
    float a = 0.0f;

    /// Black with zero alpha.
    TUNNELColor() = default;
    /// A colour from its four components.
    TUNNELColor(float h, float s, float l, float a);
    /// The hue/saturation/lightness form of an RGBA colour.
    explicit TUNNELColor(const glm::vec4& color);
};

}  // namespace world
