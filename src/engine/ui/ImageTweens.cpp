/*
 * Builds image tweens from getter and setter lambdas that hold the raw image pointer. The image is
 * also the tween's target, so destroying it kills the tween that would use that pointer. A null
 * image logs an error and yields a default Tween.
 */
#include "engine/ui/ImageTweens.h"

#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {
bool Present(const Image* image) {
    if (image) return true;
    Log::Error("An image tween needs an image");
    return false;
}
}  // namespace

Tween DOColor(Image* image, const glm::vec4& end, float duration) {
    if (!Present(image)) return {};
    return Tweens::To(
        image, [image] { return image->color; }, [image](glm::vec4 c) { image->color = c; }, end, duration);
}

Tween DOFade(Image* image, float endAlpha, float duration) {
    if (!Present(image)) return {};
    return Tweens::ToAlpha(
        image, [image] { return image->color; }, [image](glm::vec4 c) { image->color = c; }, endAlpha, duration);
}

// The setter clamps, so an end of 1.5 shows a full image before the duration is over.
Tween DOFillAmount(Image* image, float end, float duration) {
    if (!Present(image)) return {};
    return Tweens::To(
        image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, end,
        duration);
}

}  // namespace engine
