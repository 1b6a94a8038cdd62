#include <cmath>

#include "base/Constant.h"
#include "base/Utils.h"

namespace base {

namespace {
// Evaluated once in single precision (0.53571427f), as the ring length has always used it.
constexpr float kZScalePow = Constant::speedpow / Constant::speedpowDiv;
}  // namespace

float Utils::GetMovePlayerSpeed(float pointSpeed) {
    return std::pow(pointSpeed + 1.0f, Constant::speedpow) + 5.0f;
}

float Utils::GetZScaleCube(float pointSpeed) {
    return std::pow(pointSpeed + 1.0f, kZScalePow) + 2.0f;
}

}  // namespace base
