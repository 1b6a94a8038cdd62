/*
 * Builds a box mesh with rounded edges and corners from a grid of cells, and adds box and capsule
 * colliders that follow the same shape. Awake starts Generate, which checks the sizes, attaches a
 * new mesh to the object's filter, and then creates vertices, triangles and colliders in that
 * order. The triangle code works purely with index arithmetic, so it depends on the exact order in
 * which CreateVertices numbers the vertices: rings round the walls from bottom to top, then the
 * top interior, then the bottom interior.
 */
#include "world/RoundedCube.h"

#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshFilter.h"

namespace world {

using engine::Color32;

RoundedCube::RoundedCube(std::int32_t xSize, std::int32_t ySize, std::int32_t zSize, std::int32_t roundness)
    : xSize(xSize), ySize(ySize), zSize(zSize), roundness(roundness) {}

// Adds 8 corners, the inner points of the 12 edges and the inner points of the 6 faces. A cube of
// 2 x 2 x 2 cells has 8 + 12 + 6 = 26. The 64-bit arithmetic lets Generate compare counts that no
// longer fit an int.
std::int64_t RoundedCube::VertexCount(std::int32_t x, std::int32_t y, std::int32_t z) {
    const std::int64_t cellsX = x, cellsY = y, cellsZ = z;
    return 8 + 4 * (cellsX + cellsY + cellsZ - 3) +
           2 * ((cellsX - 1) * (cellsY - 1) + (cellsX - 1) * (cellsZ - 1) + (cellsY - 1) * (cellsZ - 1));
}

void RoundedCube::Awake() {
    Generate();
}

void RoundedCube::Generate() {
    const std::string where = "RoundedCube on '" + gameObject()->name() + "': ";
    // The caps need two cells along x and z (their quad walks would otherwise overrun the index
    // array), and the walls at least one layer.
    if (xSize < 2 || zSize < 2 || ySize < 1) {
        engine::Log::Error(where + "size " + std::to_string(xSize) + " x " + std::to_string(ySize) + " x " +
                           std::to_string(zSize) + " is below the minimum (x and z at least 2, y at least 1); " +
                           "no mesh made");
        return;
    }
    // Each sub-mesh covers two opposite sides with 6 indices per cell, hence 12 per cell.
    // CreateTriangles computes these products as int, so they must fit; 12LL makes the test itself
    // run in 64 bits.
    if (VertexCount(xSize, ySize, zSize) > std::numeric_limits<std::int32_t>::max() ||
        12LL * xSize * ySize > std::numeric_limits<std::int32_t>::max() ||
        12LL * ySize * zSize > std::numeric_limits<std::int32_t>::max() ||
        12LL * xSize * zSize > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Error(where + "size " + std::to_string(xSize) + " x " + std::to_string(ySize) + " x " +
                           std::to_string(zSize) + " needs more vertices than a mesh can index; no mesh made");
        return;
    }
    mesh = std::make_shared<engine::Mesh>();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->mesh = mesh;
    mesh->SetName("Procedural Cube");
    CreateVertices();
    CreateTriangles();
    CreateColliders();
}

// Clamps the grid point into a box that is smaller by the roundness on each side, then moves from
// there outwards by the roundness. With size 10 and roundness 2, the point (0, 5, 5) has the inner
// point (2, 5, 5) and stays at x = 0, while the corner (0, 0, 0) has (2, 2, 2) and moves in to
// about 0.85 on each axis.
void RoundedCube::SetVertex(int i, int x, int y, int z) {
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
        engine::Log::Error("RoundedCube: vertex " + std::to_string(i) + " is outside the mesh");
        return;
    }
    glm::vec3 v(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    glm::vec3 inner = v;
    if (x < roundness) {
        inner.x = static_cast<float>(roundness);
    } else if (x > xSize - roundness) {
        inner.x = static_cast<float>(xSize - roundness);
    }
    if (y < roundness) {
        inner.y = static_cast<float>(roundness);
    } else if (y > ySize - roundness) {
        inner.y = static_cast<float>(ySize - roundness);
    }
    if (z < roundness) {
        inner.z = static_cast<float>(roundness);
    } else if (z > zSize - roundness) {
        inner.z = static_cast<float>(zSize - roundness);
    }
    glm::vec3 away = v - inner;
    float length = glm::length(away);
    // With roundness 0 the inner point is the grid point itself. The zero normal avoids dividing
    // by zero and leaves the vertex where it is.
    glm::vec3 normal = length > 0.0f ? away / length : glm::vec3(0.0f);
    normals[static_cast<std::size_t>(i)] = normal;
    vertices[static_cast<std::size_t>(i)] = inner + normal * static_cast<float>(roundness);
    // Keeps the grid coordinates as bytes in the vertex colour. Only the low 8 bits survive, so
    // 256 is stored as 0.
    cubeUV[static_cast<std::size_t>(i)] =
        Color32{static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
                static_cast<std::uint8_t>(z & 0xFF), 0};
}

// Writes two triangles that share the edge v10 to v01. The order of the corners decides which way
// the quad faces, so callers must not mix up the two rows. The returned index is where the next
// quad goes, and it advances even when a quad is refused.
int RoundedCube::SetQuad(std::vector<std::uint32_t>& triangles, int i, int v00, int v10, int v01, int v11) {
    if (i < 0 || static_cast<std::size_t>(i) + 6 > triangles.size()) {
        engine::Log::Error("RoundedCube: quad at index " + std::to_string(i) + " does not fit its sub-mesh");
        return i + 6;
    }
    auto at = triangles.begin() + i;
    at[0] = static_cast<std::uint32_t>(v00);
    at[1] = static_cast<std::uint32_t>(v01);
    at[2] = static_cast<std::uint32_t>(v10);
    at[3] = static_cast<std::uint32_t>(v10);
    at[4] = static_cast<std::uint32_t>(v01);
    at[5] = static_cast<std::uint32_t>(v11);
    return i + 6;
}

void RoundedCube::CreateVertices() {
    const auto count = static_cast<std::size_t>(VertexCount(xSize, ySize, zSize));
    // The three arrays need the same length, since SetVertex checks its index against vertices
    // alone.
    vertices.assign(count, glm::vec3(0.0f));
    normals.assign(count, glm::vec3(0.0f));
    cubeUV.assign(count, Color32{0, 0, 0, 0});
    int v = 0;
    for (int y = 0; y <= ySize; y++) {
        // One lap round the walls at height y. Each side starts after the corner that the previous
        // side placed, and the last one stops before x = 0, z = 0, so no point is doubled and a
        // lap has 2 * (xSize + zSize) vertices.
        for (int x = 0; x <= xSize; x++) SetVertex(v++, x, y, 0);
        for (int z = 1; z <= zSize; z++) SetVertex(v++, xSize, y, z);
        for (int x = xSize - 1; x >= 0; x--) SetVertex(v++, x, y, zSize);
        for (int z = zSize - 1; z > 0; z--) SetVertex(v++, 0, y, z);
    }
    // The caps' inner points follow row by row, xSize - 1 to a row. The top must come before the
    // bottom, because the face builders compute their starting indices from that order.
    for (int z = 1; z < zSize; z++)
        for (int x = 1; x < xSize; x++) SetVertex(v++, x, ySize, z);
    for (int z = 1; z < zSize; z++)
        for (int x = 1; x < xSize; x++) SetVertex(v++, x, 0, z);
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors32(cubeUV);
}

void RoundedCube::CreateTriangles() {
    std::vector<std::uint32_t> trianglesZ(static_cast<std::size_t>(xSize * ySize * 12));
    std::vector<std::uint32_t> trianglesX(static_cast<std::size_t>(ySize * zSize * 12));
    std::vector<std::uint32_t> trianglesY(static_cast<std::size_t>(xSize * zSize * 12));
    const int ring = (xSize + zSize) * 2;
    int tZ = 0, tX = 0, tY = 0, v = 0;
    // The four sides use up ring - 1 vertices, the quad closing the lap has the last one, and the
    // v++ of this loop steps over it to the next layer.
    for (int y = 0; y < ySize; y++, v++) {
        for (int q = 0; q < xSize; q++, v++) tZ = SetQuad(trianglesZ, tZ, v, v + 1, v + ring, v + ring + 1);
        for (int q = 0; q < zSize; q++, v++) tX = SetQuad(trianglesX, tX, v, v + 1, v + ring, v + ring + 1);
        for (int q = 0; q < xSize; q++, v++) tZ = SetQuad(trianglesZ, tZ, v, v + 1, v + ring, v + ring + 1);
        for (int q = 0; q < zSize - 1; q++, v++) tX = SetQuad(trianglesX, tX, v, v + 1, v + ring, v + ring + 1);
        // Joins the end of the lap to its start. With ring = 16 in the lowest layer, v is 15 and
        // the corners are 15, 0, 31 and 16.
        tX = SetQuad(trianglesX, tX, v, v - ring + 1, v + ring, v + 1);
    }
    tY = CreateTopFace(trianglesY, tY, ring);
    tY = CreateBottomFace(trianglesY, tY, ring);
    mesh->SetSubMeshCount(3);
    mesh->SetTriangles(std::move(trianglesZ), 0);
    mesh->SetTriangles(std::move(trianglesX), 1);
    mesh->SetTriangles(std::move(trianglesY), 2);
}

// Fills the top from the z = 0 edge to the far edge, joining the highest wall ring to the inner
// points. The first and last rows and the ends of each row are separate because their outer
// corners come from the ring, whose numbering differs from that of the inner rows.
int RoundedCube::CreateTopFace(std::vector<std::uint32_t>& triangles, int t, int ring) {
    int v = ring * ySize;
    for (int x = 0; x < xSize - 1; x++, v++) t = SetQuad(triangles, t, v, v + 1, v + ring - 1, v + ring);
    t = SetQuad(triangles, t, v, v + 1, v + ring - 1, v + 2);

    // vMin follows the x = 0 edge, where indices fall as z grows, vMid the inner points, and vMax
    // the opposite edge, where they rise. For 4 x 3 x 4 cells the top ring is 48 to 63, so they
    // start at 63, 64 and 53.
    int vMin = ring * (ySize + 1) - 1;
    int vMid = vMin + 1;
    int vMax = v + 2;
    for (int z = 1; z < zSize - 1; z++, vMin--, vMid++, vMax++) {
        t = SetQuad(triangles, t, vMin, vMid, vMin - 1, vMid + xSize - 1);
        for (int x = 1; x < xSize - 1; x++, vMid++)
            t = SetQuad(triangles, t, vMid, vMid + 1, vMid + xSize - 1, vMid + xSize);
        t = SetQuad(triangles, t, vMid, vMax, vMid + xSize - 1, vMax + 1);
    }

    // The far edge is numbered against x, so vTop counts down while vMid counts up. In the last
    // quad vTop - 1 is the corner and vTop - 2 the point next to it on the vMax side.
    int vTop = vMin - 2;
    t = SetQuad(triangles, t, vMin, vMid, vTop + 1, vTop);
    for (int x = 1; x < xSize - 1; x++, vTop--, vMid++) t = SetQuad(triangles, t, vMid, vMid + 1, vTop, vTop - 1);
    t = SetQuad(triangles, t, vMid, vTop - 2, vTop, vTop - 1);
    return t;
}

// Mirrors the top with the lowest ring, which starts at index 0. Every quad passes its farther row
// first, which reverses the winding so that the face points down.
int RoundedCube::CreateBottomFace(std::vector<std::uint32_t>& triangles, int t, int ring) {
    int v = 1;
    // The bottom's inner points are the last ones in the array. For 4 x 3 x 4 cells there are 82
    // vertices and 9 of these, so they start at 73.
    int vMid = static_cast<int>(vertices.size()) - (xSize - 1) * (zSize - 1);
    t = SetQuad(triangles, t, ring - 1, vMid, 0, 1);
    for (int x = 1; x < xSize - 1; x++, v++, vMid++) t = SetQuad(triangles, t, vMid, vMid + 1, v, v + 1);
    t = SetQuad(triangles, t, vMid, v + 2, v, v + 1);

    int vMin = ring - 2;
    // The first row moved vMid along by xSize - 2; this takes it back to the start of the same
    // inner row, which is now the near side of the next quads.
    vMid -= xSize - 2;
    int vMax = v + 2;
    for (int z = 1; z < zSize - 1; z++, vMin--, vMid++, vMax++) {
        t = SetQuad(triangles, t, vMin, vMid + xSize - 1, vMin + 1, vMid);
        for (int x = 1; x < xSize - 1; x++, vMid++)
            t = SetQuad(triangles, t, vMid + xSize - 1, vMid + xSize, vMid, vMid + 1);
        t = SetQuad(triangles, t, vMid + xSize - 1, vMax + 1, vMid, vMax);
    }

    int vTop = vMin - 1;
    t = SetQuad(triangles, t, vTop + 1, vTop, vTop + 2, vMid);
    for (int x = 1; x < xSize - 1; x++, vTop--, vMid++) t = SetQuad(triangles, t, vTop, vTop - 1, vMid, vMid + 1);
    t = SetQuad(triangles, t, vTop, vTop - 1, vMid, vTop - 2);
    return t;
}

void RoundedCube::AddBoxCollider(float x, float y, float z) {
    // The mesh spans 0..size on each axis, as do the capsules; the boxes are centred on it.
    glm::vec3 centre(static_cast<float>(xSize) * 0.5f, static_cast<float>(ySize) * 0.5f,
                     static_cast<float>(zSize) * 0.5f);
    gameObject()->AddComponent<engine::BoxCollider>(glm::vec3(x, y, z), centre);
}

void RoundedCube::AddCapsuleCollider(int direction, float x, float y, float z) {
    glm::vec3 centre(x, y, z);
    // The centre lies halfway along the capsule's own axis, so doubling that coordinate gives the
    // full size: 5 becomes 10 for a size of 10. A direction outside 0 to 2 falls back to y.
    float along = direction >= 0 && direction <= 2 ? centre[direction] : y;
    gameObject()->AddComponent<engine::CapsuleCollider>(centre, static_cast<float>(roundness), along * 2.0f, direction);
}

// Three boxes each span the full size on one axis and are inset by the roundness on the other two,
// leaving the rounded edges to the capsules. For size 10 and roundness 2 they are 10 x 6 x 6, 6 x
// 10 x 6 and 6 x 6 x 10.
void RoundedCube::CreateColliders() {
    const float r = static_cast<float>(roundness);
    const glm::vec3 size(static_cast<float>(xSize), static_cast<float>(ySize), static_cast<float>(zSize));
    AddBoxCollider(size.x, size.y - r * 2, size.z - r * 2);
    AddBoxCollider(size.x - r * 2, size.y, size.z - r * 2);
    AddBoxCollider(size.x - r * 2, size.y - r * 2, size.z);

    const glm::vec3 min(r);
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 max = size - min;
    // Each axis has four parallel edges, one capsule for each pairing of min and max on the other
    // two axes. With size 10 and roundness 2 their centre lines lie at 2 and 8, so a radius of 2
    // just reaches the flat sides.
    AddCapsuleCollider(0, half.x, min.y, min.z);
    AddCapsuleCollider(0, half.x, min.y, max.z);
    AddCapsuleCollider(0, half.x, max.y, min.z);
    AddCapsuleCollider(0, half.x, max.y, max.z);

    AddCapsuleCollider(1, min.x, half.y, min.z);
    AddCapsuleCollider(1, min.x, half.y, max.z);
    AddCapsuleCollider(1, max.x, half.y, min.z);
    AddCapsuleCollider(1, max.x, half.y, max.z);

    AddCapsuleCollider(2, min.x, min.y, half.z);
    AddCapsuleCollider(2, min.x, max.y, half.z);
    AddCapsuleCollider(2, max.x, min.y, half.z);
    AddCapsuleCollider(2, max.x, max.y, half.z);
}

}  // namespace world
