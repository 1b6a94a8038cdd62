#pragma once
#include <glm/glm.hpp>

#include "audio/BackgroundAnim.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

/// The beat animator over three fresh images (border, mid, centre) of one colour and scale,
/// wired up before it wakes, as a scene would build it.
inline audio::BackgroundAnim* BuildBackgroundAnim(engine::Image* (&images)[3], const glm::vec4& color,
                                                  float scale = 1.0f) {
    for (engine::Image*& image : images) {
        image = engine::GameObject::Create("image")->AddComponent<engine::Image>();
        image->color = color;
        image->transform()->SetLocalScale(glm::vec3(scale));
    }
    auto* go = engine::GameObject::Create("BackgroundAnim", nullptr, false);
    auto* anim = go->AddComponent<audio::BackgroundAnim>();
    anim->imageBorder = images[0];
    anim->imageMid = images[1];
    anim->imageCenter = images[2];
    go->SetActive(true);
    return anim;
}
