#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace world {

/// Replaces its object's mesh, when the object is created, with a box of xSize × ySize × zSize
/// grid cells whose edges and corners are rounded with a radius of roundness cells, and adds
/// box and capsule colliders that follow the rounded shape.
///
/// The grid occupies 0..size on each local axis, one unit per cell. Each vertex carries its
/// integer grid position as a byte colour (low 8 bits), and the triangles form three sub-meshes:
/// 0 faces looking along z, 1 along x, 2 along y. xSize and zSize must be at least 2 and ySize
/// at least 1; smaller sizes leave the object without mesh or colliders and log an error.
class RoundedCube : public engine::Component {
public:
    RoundedCube() = default;
    /// A cube with its sizes and rounding set before it is generated.
    RoundedCube(std::int32_t xSize, std::int32_t ySize, std::int32_t zSize, std::int32_t roundness);

    std::int32_t xSize = 0;
    std::int32_t ySize = 0;
    std::int32_t zSize = 0;
    /// Rounding radius in cells.
    std::int32_t roundness = 0;

    /// The generated mesh, named "Procedural Cube" (none until generated, or when rejected).
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    /// The grid position of each vertex, (x, y, z, 0), each reduced to its low 8 bits.
    std::vector<engine::Color32> cubeUV;

    /// Vertices of a cube of these sizes: 8 corners, 4 × (x + y + z − 3) on the edges and
    /// 2 × ((x − 1)(y − 1) + (x − 1)(z − 1) + (y − 1)(z − 1)) inside the faces.
    static std::int64_t VertexCount(std::int32_t x, std::int32_t y, std::int32_t z);

    /// Builds the mesh, gives it to the object's mesh filter (added when missing), then the
    /// vertices, triangles and colliders.
    void Generate();
    /// Places vertex i for grid point (x, y, z): pulled onto the rounding radius round its inner
    /// point, with the normal pointing away from that point.
    void SetVertex(int i, int x, int y, int z);
    /// Writes one quad as the triangles (v00, v01, v10) and (v10, v01, v11) at index i; returns i + 6.
    static int SetQuad(std::vector<std::uint32_t>& triangles, int i, int v00, int v10, int v01, int v11);
    /// Writes the top cap's quads from index t; returns the next write index.
    int CreateTopFace(std::vector<std::uint32_t>& triangles, int t, int ring);
    /// Writes the bottom cap's quads from index t; returns the next write index.
    int CreateBottomFace(std::vector<std::uint32_t>& triangles, int t, int ring);
    /// Adds a box collider of the given size, centred on the cube.
    void AddBoxCollider(float x, float y, float z);
    /// Adds a capsule along an axis (0 = x, 1 = y, 2 = z) centred at (x, y, z) with the rounding
    /// radius, as long as twice the centre's coordinate on that axis.
    void AddCapsuleCollider(int direction, float x, float y, float z);

    void Awake() override;

private:
    void CreateVertices();
    void CreateTriangles();
    void CreateColliders();
};

}  // namespace world
