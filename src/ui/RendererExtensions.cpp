#include "ui/RendererExtensions.h"

#include <array>
#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace ui {

namespace {
struct Box {
    glm::vec3 min;
    glm::vec3 max;
};

// World box of a renderer: its mesh's corners carried into the world, or its position.
Box WorldBounds(const engine::Renderer& renderer) {
    const engine::Transform& t = *renderer.transform();
    const glm::vec3 p = t.position();
    Box box{p, p};
    auto* filter = renderer.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices().empty()) return box;
    glm::vec3 lo = filter->mesh->vertices().front(), hi = lo;
    for (const glm::vec3& v : filter->mesh->vertices()) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bool first = true;
    for (int k = 0; k < 8; ++k) {
        glm::vec3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        glm::vec3 w = t.TransformPoint(corner);
        box.min = first ? w : glm::min(box.min, w);
        box.max = first ? w : glm::max(box.max, w);
        first = false;
    }
    return box;
}
}  // namespace

bool RendererExtensions::IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera) {
    if (!renderer || !camera) return false;
    const glm::mat4 m = camera->projectionMatrix(engine::Camera::aspect()) * camera->worldToCameraMatrix();
    // The six planes of the frustum from the rows of the view-projection matrix, normals inwards.
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    const Box box = WorldBounds(*renderer);
    for (const glm::vec4& plane : planes) {
        // The box corner furthest along the plane's normal; when even it lies outside, all do.
        glm::vec3 n{plane};
        glm::vec3 far{n.x >= 0.0f ? box.max.x : box.min.x, n.y >= 0.0f ? box.max.y : box.min.y,
                      n.z >= 0.0f ? box.max.z : box.min.z};
        if (glm::dot(n, far) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace ui
