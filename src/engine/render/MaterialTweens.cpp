/*
 * Builds tweens from a getter and a setter on the material, so each step goes through the normal
 * setters and raises the material's version. The callbacks hold the raw pointer, so the material
 * must live as long as they can run.
 */
#include "engine/render/MaterialTweens.h"

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {
// Lets each tween function return an empty Tween, after an error line, instead of capturing a null
// pointer.
bool Present(const Material* material) {
    if (material) return true;
    Log::Error("A material tween needs a material");
    return false;
}
}  // namespace

Tween DOColor(Material* material, const glm::vec4& end, float duration) {
    if (!Present(material)) return {};
    return Tweens::To(
        material, [material] { return material->color(); }, [material](glm::vec4 c) { material->SetColor(c); }, end,
        duration);
}

Tween DOFade(Material* material, float endAlpha, float duration) {
    if (!Present(material)) return {};
    return Tweens::ToAlpha(
        material, [material] { return material->color(); }, [material](glm::vec4 c) { material->SetColor(c); },
        endAlpha, duration);
}

Tween DOOffset(Material* material, const glm::vec2& end, float duration, const std::string& property) {
    // The property name is captured by value because the callbacks outlast the caller's string.
    if (!Present(material)) return {};
    return Tweens::To(
        material, [material, property] { return material->GetTextureOffset(property); },
        [material, property](glm::vec2 o) { material->SetTextureOffset(property, o); }, end, duration);
}

}  // namespace engine
