/*
 * Bounds the fill fraction by which AppendImage cuts filled images.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount) {
    // For example, 1.5 is stored as 1.
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
