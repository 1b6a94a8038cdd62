#pragma once
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Image;

/// Tweens an image's colour (all four channels).
Tween DOColor(Image* image, const glm::vec4& end, float duration);
/// Tweens an image's alpha only; the colour channels keep whatever they are set to meanwhile.
Tween DOFade(Image* image, float endAlpha, float duration);
/// Tweens an image's fill amount (0..1).
Tween DOFillAmount(Image* image, float end, float duration);

}  // namespace engine
