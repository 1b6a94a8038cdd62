#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {

class Material;

/// Tweens a material's main colour ("_Color", all four channels).
Tween DOColor(Material* material, const glm::vec4& end, float duration);
/// Tweens the alpha of a material's main colour only; the colour channels keep whatever they are
/// set to meanwhile.
Tween DOFade(Material* material, float endAlpha, float duration);
/// Tweens the offset of one of a material's textures ("_MainTex" unless told otherwise).
Tween DOOffset(Material* material, const glm::vec2& end, float duration, const std::string& property = "_MainTex");

}  // namespace engine
