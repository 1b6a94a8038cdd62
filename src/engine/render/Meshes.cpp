/*
 * Generates a quad, a sphere and a box as new meshes. Each generator fills local arrays of
 * positions, normals and texture coordinates, and passes its triangles through AddFacing, which
 * settles the winding from a wanted direction, so corners may be listed in either order. The
 * finished arrays are then handed to the mesh.
 */
#include "engine/render/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
// Appends a triangle whose front (clockwise winding) faces the given direction; triangles of no
// area (at a sphere's poles) are left out.
void AddFacing(std::vector<std::uint32_t>& out, const std::vector<glm::vec3>& v, std::uint32_t a, std::uint32_t b,
               std::uint32_t c, const glm::vec3& facing) {
    glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    // The cross product's length is twice the area, so this drops triangles with an area below
    // about 5e-7.
    if (glm::dot(n, n) < 1e-12f) return;
    // The quad's corners 0, 2, 1 give the normal (0, 1, 0), which agrees with up, so the order
    // stays; a negative product swaps the last two corners.
    if (glm::dot(n, facing) >= 0.0f) {
        out.insert(out.end(), {a, b, c});
    } else {
        out.insert(out.end(), {a, c, b});
    }
}
}  // namespace

std::shared_ptr<Mesh> Meshes::Quad() {
    auto mesh = std::make_shared<Mesh>("Quad");
    std::vector<glm::vec3> v{{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}};
    std::vector<std::uint32_t> t;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    AddFacing(t, v, 0, 2, 1, up);
    AddFacing(t, v, 1, 2, 3, up);
    mesh->SetVertices(v);
    mesh->SetNormals(std::vector<glm::vec3>(4, up));
    mesh->SetUV({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
    mesh->SetTriangles(std::move(t));
    return mesh;
}

std::shared_ptr<Mesh> Meshes::Sphere(int segments, int rings, bool inward) {
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>(inward ? "Inward Sphere" : "Sphere");
    std::vector<glm::vec3> v;
    std::vector<glm::vec3> n;
    std::vector<glm::vec2> uv;
    const float pi = 3.14159265358979f;
    for (int i = 0; i <= rings; ++i) {
        float theta = pi * static_cast<float>(i) / static_cast<float>(rings);
        // Runs one step past the last segment: the column at j = segments repeats the positions of
        // j = 0 but has u = 1 instead of 0, so the texture does not run backwards across the seam.
        // The defaults give 17 × 25 = 425 vertices.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(segments);
            glm::vec3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.push_back(dir * 0.5f);
            n.push_back(inward ? -dir : dir);
            uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments),
                            1.0f - static_cast<float>(i) / static_cast<float>(rings));
        }
    }
    std::vector<std::uint32_t> t;
    // Each ring holds segments + 1 vertices because of that repeated column, so the row stride
    // must match.
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
            // The sphere is centred on the origin, so the middle of a patch also serves as its
            // outward direction.
            glm::vec3 centre = (v[a] + v[b] + v[c] + v[d]) * 0.25f;
            glm::vec3 facing = inward ? -centre : centre;
            // Both triangles share the edge b-c. At each pole two corners coincide and one
            // triangle is dropped, so the defaults give 768 - 48 = 720 triangles.
            AddFacing(t, v, a, b, c, facing);
            AddFacing(t, v, b, d, c, facing);
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

std::shared_ptr<Mesh> Meshes::Box() {
    auto mesh = std::make_shared<Mesh>("Box");
    std::vector<glm::vec3> v;
    std::vector<glm::vec3> n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> t;
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0}},
        {glm::vec3{-1, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}},
        {glm::vec3{0, -1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}},
        {glm::vec3{0, 0, 1}, glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 0, -1}, glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}},
    }};
    for (const auto& f : faces) {
        // Faces share no vertices, since each corner needs a different normal per face; that makes
        // 24 vertices in all.
        auto base = static_cast<std::uint32_t>(v.size());
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k picks the side along the first axis and bit 1 along the second: k = 1
            // gives s = 0.5, r = -0.5 and uv (1, 0).
            float s = (k & 1) ? 0.5f : -0.5f;
            float r = (k & 2) ? 0.5f : -0.5f;
            v.push_back(f[0] * 0.5f + f[1] * s + f[2] * r);
            n.push_back(f[0]);
            uv.emplace_back(s + 0.5f, r + 0.5f);
        }
        // For the +x face the two axes give a normal of -x, so AddFacing stores base, base + 2,
        // base + 1.
        AddFacing(t, v, base, base + 1, base + 2, f[0]);
        AddFacing(t, v, base + 1, base + 3, base + 2, f[0]);
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

}  // namespace engine
