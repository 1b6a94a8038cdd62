#pragma once
#include <glm/vec4.hpp>

namespace world {

struct TUNNELColor;

/// The colour conversions of the tube's colour scheme, beside the shared helpers of base/Utils.h.
namespace Utils {
/// A random opaque colour: any hue, saturation in [0.3, 0.4), lightness in [0.45, 0.6).
glm::vec4 GetRandomColor();
/// RGBA of a hue/saturation/lightness colour; with saturation 0 the lightness is used as is.
glm::vec4 ToColor(const TUNNELColor& c);
/// Hue/saturation/lightness of an RGBA colour; alpha is copied.
TUNNELColor FromColor(const glm::vec4& color);
/// One channel of the lightness conversion, for a hue moved by a third of the circle.
float GetRGB(float v1, float v2, float h);
}  // namespace Utils

}  // namespace world
