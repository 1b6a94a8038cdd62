/*
 * Builds colours from four components or by converting RGBA through FromColor, without clamping
 * any value.
 */
#include "world/TUNNELColor.h"

#include "base/Utils.h"
#include "world/UtilsColor.h"

namespace world {

TUNNELColor::TUNNELColor(float h, float s, float l, float a) : h(h), s(s), l(l), a(a) {}

TUNNELColor::TUNNELColor(const glm::vec4& color) : TUNNELColor(Utils::FromColor(color)) {}

}  // namespace world
