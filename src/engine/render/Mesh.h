#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// A colour of four bytes (red, green, blue, alpha), 255 = full.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

/// Triangle geometry: per-vertex positions, normals, byte colours and texture coordinates, and
/// one or more sub-meshes of triangle indices (three per triangle, clockwise seen from the front).
///
/// Normals, colours and texture coordinates are optional: empty, or one per vertex. Every write
/// bumps the version, so renderers upload again; meshes with the same content share one upload.
class Mesh : public Object {
public:
    explicit Mesh(std::string name = {});

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<glm::vec3> vertices);
    const std::vector<glm::vec3>& normals() const { return normals_; }
    void SetNormals(std::vector<glm::vec3> normals);
    const std::vector<Color32>& colors32() const { return colors_; }
    void SetColors32(std::vector<Color32> colors);
    const std::vector<glm::vec2>& uv() const { return uv_; }
    void SetUV(std::vector<glm::vec2> uv);

    /// Number of sub-meshes (at least one).
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Sets the number of sub-meshes; new ones are empty, dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    /// Replaces the indices of one sub-mesh; an index outside 0..subMeshCount-1 is refused with
    /// an error line.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    /// The indices of one sub-mesh (empty for an index outside the range).
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    /// Removes every vertex and triangle (one empty sub-mesh remains).
    void Clear();

    /// True when the mesh can be drawn: attribute arrays empty or one per vertex, index counts
    /// multiples of three and every index below the vertex count. Otherwise false with a reason.
    /// Checked once per version.
    bool Validate(std::string* why = nullptr) const;

    /// Bumped on every write.
    std::uint64_t version() const { return version_; }
    /// A 64-bit digest of the whole content; equal content gives equal digests. Computed once
    /// per version.
    std::uint64_t contentHash() const;

private:
    void Changed() { ++version_; }
    std::string FindProblem() const;

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<Color32> colors_;
    std::vector<glm::vec2> uv_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    std::uint64_t version_ = 1;
    mutable std::uint64_t checkedVersion_ = 0;
    mutable std::string problem_;
    mutable std::uint64_t hashVersion_ = 0;
    mutable std::uint64_t hash_ = 0;
};

}  // namespace engine
