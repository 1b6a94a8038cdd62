/*
 * Finds the camera to draw from and builds its view and projection matrices, which the two
 * viewport conversions then combine in opposite directions. Matrices are computed afresh on each
 * call from the transform and the public fields, so changes take effect at once.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/World.h"

namespace engine {

// Returns null when no camera is enabled. A tagged camera ends the search at once; otherwise the
// first enabled one seen is kept as the fallback.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : World::Get().FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The game's axes (+z forward) become GL's (-z forward) by flipping z after the inverse pose.
    glm::mat4 inv = glm::inverse(glm::translate(glm::mat4(1.0f), transform()->position()) *
                                 glm::mat4_cast(transform()->rotation()));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * inv;
}

float Camera::aspect() {
    int h = Screen::height();
    // A screen without height gives 1 instead of dividing by zero.
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    if (aspect <= 0.0f) aspect = 1.0f;
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix(aspect) * view;
    // In perspective, w is the distance along the view axis, so a point level with the camera has
    // no projection and gets the centre at distance 0. Points behind the camera come out with a
    // negative z.
    if (clip.w == 0.0f) return {0.5f, 0.5f, 0.0f};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport, float aspect) const {
    // Camera space looks down -z: the point lies at view z = -distance on the ray through the
    // viewport point.
    glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    glm::mat4 proj = projectionMatrix(aspect);
    glm::vec3 view;
    if (orthographic) {
        view = {ndc.x / proj[0][0] - proj[3][0] / proj[0][0], ndc.y / proj[1][1] - proj[3][1] / proj[1][1], -viewport.z};
    } else {
        // Undoes the perspective divide by multiplying by the distance. With a 90 degree field of
        // view proj[1][1] is 1, so viewport y 0.75 at distance 10 gives ndc 0.5 and view y 5.
        view = {ndc.x * viewport.z / proj[0][0], ndc.y * viewport.z / proj[1][1], -viewport.z};
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

}  // namespace engine
