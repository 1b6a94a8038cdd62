/*
 * Derives a view rectangle from the camera's orthographic size and the aspect ratio, centres it on
 * the camera's position and tests points against it, ignoring camera rotation.
 */
#include "base/Utils.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace base {

float Utils::GetHeight(const engine::Camera* cam) {
    if (!cam) return 0.0f;
    // The size is half the view's height, so 5 gives 10 units.
    return cam->orthographicSize * 2.0f;
}

float Utils::GetWidth(const engine::Camera* cam) {
    if (!cam) return 0.0f;
    return GetHeight(cam) * engine::Camera::aspect();
}

bool Utils::IsVisibleFrom(const glm::vec3& pos, const engine::Camera* camera) {
    const float w = GetWidth(camera);
    const float h = GetHeight(camera);
    if (!camera) return false;
    const glm::vec3 c = camera->transform()->position();
    return c.x - w / 2.0f < pos.x && pos.x < c.x + w / 2.0f && c.y - h / 2.0f < pos.y && pos.y < c.y + h / 2.0f;
}

bool Utils::IsVisibleFrom(const engine::Transform* transform, const engine::Camera* camera) {
    if (!transform || !transform->gameObject()->activeInHierarchy()) return false;
    // Only the object's position is tested, so one partly in view can count as hidden.
    return IsVisibleFrom(transform->position(), camera);
}

}  // namespace base
