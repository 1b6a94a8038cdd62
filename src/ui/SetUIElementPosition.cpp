/*
 * Places an object by a camera's view in two separate ways. Awake finds the camera and rectangle,
 * and Start then moves the object in world space; DOIt instead sets the rectangle's anchors from
 * where the object stands in the main camera's view.
 */
#include "ui/SetUIElementPosition.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace ui {

void SetUIElementPosition::Awake() {
    // The search starts at the object itself and stops at the nearest camera.
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        if (auto* camera = t->gameObject()->GetComponent<engine::Camera>()) {
            UICam = camera;
            break;
        }
    }
    rectTransform = GetComponent<engine::RectTransform>();
}

void SetUIElementPosition::Start() {
    engine::Camera* camera = UICam.get();
    // Without a camera above it, the object stays where it was.
    if (!camera) return;
    const float aspect = engine::Camera::aspect();
    // Depth of the object in front of the camera (the camera looks along its +z).
    const float depth = camera->WorldToViewportPoint(transform()->position(), aspect).z;
    // Any value other than topLeft is treated as the right corner.
    const bool left = position == UIPosition::topLeft;
    glm::vec3 corner = camera->ViewportToWorldPoint({left ? 0.0f : 1.0f, 1.0f, depth}, aspect);
    transform()->SetPosition(corner + glm::vec3(left ? 0.4f : -0.4f, -0.8f, 0.0f));
}

void SetUIElementPosition::DOIt() {
    engine::Camera* camera = engine::Camera::main();
    engine::RectTransform* rect = rectTransform.get();
    if (!camera || !rect) return;
    glm::vec3 p = transform()->position();
    // The point is taken at world z 0, whatever the object's own depth.
    glm::vec3 view = camera->WorldToViewportPoint({p.x, p.y, 0.0f}, engine::Camera::aspect());
    rect->SetAnchors({view.x, view.y});
}

}  // namespace ui
