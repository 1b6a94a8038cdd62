/*
 * Per-frame upkeep of scene objects: switching one off, or resetting its world rotation.
 */
#include "ui/SceneHelpers.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace ui {

void DesactivateIf::Update() {
    if (activate) gameObject()->SetActive(false);
}

void DontRotate::Update() {
    // The identity rotation; glm takes w first.
    transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ui
