/*
 * Checks the mesh `RoundedCube` generates: its counts, closed surface, winding, rounding, byte
 * colours and ownership. Most tests build cubes through the fixture and recover each vertex's
 * place on the unrounded grid from its colour, which gives exact integers to compare with the
 * rounded positions. That works only while every side is below 256, so the wrapping test takes a
 * sharp cube and goes from position to colour instead.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/render/MeshFilter.h"
#include "world/RoundedCube.h"

using namespace world;

using engine::Mesh;

namespace {
struct Size {
    int x, y, z, r;
};

// Builds a label such as "6x2x3 r2", used for object names and failure traces.
std::string Name(const Size& s) {
    return std::to_string(s.x) + "x" + std::to_string(s.y) + "x" + std::to_string(s.z) + " r" + std::to_string(s.r);
}

class RoundedCubeMeshTest : public TestWorld {
protected:
    RoundedCube* Make(const Size& s) {
        auto* go = Create("Cube " + Name(s));
        return go->AddComponent<RoundedCube>(s.x, s.y, s.z, s.r);
    }
};

// Grid point of a vertex, read back from its byte colour (sizes below 256).
glm::ivec3 GridOf(const RoundedCube& c, std::size_t i) {
    return {c.cubeUV[i].r, c.cubeUV[i].g, c.cubeUV[i].b};
}

// Moves a grid point in from the surface by the roundness on each axis; with side 4 and roundness
// 1, 0 gives 1, 2 stays and 4 gives 3. The low test must come first: when the roundness exceeds
// half the side the limits cross, and for side 1 with roundness 1 the point 0 goes to 1 while 1
// goes to 0. `std::clamp` is undefined for crossed limits.
glm::vec3 InnerPoint(const RoundedCube& c, const glm::ivec3& g) {
    auto clampAxis = [&](int v, int size) {
        if (v < c.roundness) return c.roundness;
        if (v > size - c.roundness) return size - c.roundness;
        return v;
    };
    return glm::vec3(clampAxis(g.x, c.xSize), clampAxis(g.y, c.ySize), clampAxis(g.z, c.zSize));
}

// Besides ordinary cubes the list holds sharp ones (roundness 0), a side of 1 that has no inner
// grid points, and roundness equal to or above half a side.
const std::vector<Size> kSizes = {{2, 2, 2, 1},   {2, 1, 2, 1}, {3, 4, 5, 1}, {6, 2, 3, 2},
                                  {13, 5, 10, 2}, {2, 3, 2, 0}, {7, 1, 4, 0}, {4, 4, 4, 2}};
}  // namespace

TEST_F(RoundedCubeMeshTest, VertexAndIndexCountsFollowTheSizes) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(Name(s));
        RoundedCube* c = Make(s);
        ASSERT_TRUE(c->mesh);
        // Corners, then the inner points of four edges per axis, then the inner points of two
        // faces per orientation. For 3 x 4 x 5 that is 8 + 4 * 9 + 2 * (6 + 8 + 12) = 96.
        const std::int64_t expected =
            8 + 4 * (s.x + s.y + s.z - 3) + 2 * ((s.x - 1) * (s.y - 1) + (s.x - 1) * (s.z - 1) + (s.y - 1) * (s.z - 1));
        EXPECT_EQ(RoundedCube::VertexCount(s.x, s.y, s.z), expected);
        EXPECT_EQ(c->mesh->vertexCount(), expected);
        EXPECT_EQ(c->normals.size(), c->vertices.size());
        EXPECT_EQ(c->cubeUV.size(), c->vertices.size());
        ASSERT_EQ(c->mesh->subMeshCount(), 3);
        // Two opposite faces of x * y quads, each quad two triangles of three indices, make 2 * 6
        // = 12 per grid cell.
        EXPECT_EQ(c->mesh->GetTriangles(0).size(), static_cast<std::size_t>(12 * s.x * s.y));
        EXPECT_EQ(c->mesh->GetTriangles(1).size(), static_cast<std::size_t>(12 * s.y * s.z));
        EXPECT_EQ(c->mesh->GetTriangles(2).size(), static_cast<std::size_t>(12 * s.x * s.z));
        EXPECT_EQ(c->mesh->name(), "Procedural Cube");
        EXPECT_EQ(c->GetComponent<engine::MeshFilter>()->mesh, c->mesh);
        std::string why;
        EXPECT_TRUE(c->mesh->Validate(&why)) << why;
    }
}

TEST_F(RoundedCubeMeshTest, SmallestCubesFromTheDesign) {
    RoundedCube* cube = Make({2, 2, 2, 1});
    EXPECT_EQ(cube->mesh->vertexCount(), 26);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(cube->mesh->GetTriangles(s).size(), 48u) << "sub-mesh " << s;

    RoundedCube* flat = Make({2, 1, 2, 1});
    // With y = 1 two of the three face terms vanish: 8 + 4 * 2 + 2 * 1 = 18.
    EXPECT_EQ(flat->mesh->vertexCount(), 18);
    EXPECT_EQ(flat->mesh->GetTriangles(0).size(), 4u * 6);
    EXPECT_EQ(flat->mesh->GetTriangles(1).size(), 4u * 6);
    EXPECT_EQ(flat->mesh->GetTriangles(2).size(), 8u * 6);
}

// Every edge of a closed surface borders exactly two triangles, once in each direction; a quad
// written to the wrong vertices, or a slot left unwritten, breaks that.
TEST_F(RoundedCubeMeshTest, TrianglesCloseTheSurfaceFacingOutwards) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(Name(s));
        RoundedCube* c = Make(s);
        const Mesh& m = *c->mesh;
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        std::vector<int> used(c->vertices.size(), 0);
        const glm::vec3 centre = glm::vec3(s.x, s.y, s.z) * 0.5f;
        int inward = 0;
        for (int sub = 0; sub < 3; ++sub) {
            const auto& t = m.GetTriangles(sub);
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                std::uint32_t a = t[i], b = t[i + 1], d = t[i + 2];
                ASSERT_TRUE(a != b && b != d && a != d) << "degenerate triangle in sub-mesh " << sub;
                // Edges are keyed by direction, so two neighbouring triangles with the same
                // winding store a shared edge twice under one key instead of once under each.
                for (auto [p, q] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}}) ++edges[{p, q}];
                ++used[a], ++used[b], ++used[d];
                // Grid positions make the faces flat; front faces wind clockwise seen from outside.
                glm::vec3 ga(GridOf(*c, a)), gb(GridOf(*c, b)), gd(GridOf(*c, d));
                glm::vec3 n = glm::cross(gb - ga, gd - ga);
                // The normal must point the same way as the line from the cube's centre to the
                // triangle's middle; a zero product counts as inward too.
                if (glm::dot(n, (ga + gb + gd) / 3.0f - centre) <= 0.0f) ++inward;
                // The sub-mesh is the axis the face looks along.
                int axis = sub == 0 ? 2 : sub == 1 ? 0 : 1;
                EXPECT_GT(std::abs(n[axis]), 0.0f) << "sub-mesh " << sub << " holds a face along another axis";
                // Exact zero is a fair demand because the grid positions are small integers, which
                // floats hold without rounding.
                EXPECT_EQ(std::abs(n[(axis + 1) % 3]) + std::abs(n[(axis + 2) % 3]), 0.0f);
            }
        }
        EXPECT_EQ(inward, 0);
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
            // The reversed pair must come from the neighbouring triangle; if it is absent the
            // surface has a hole there.
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge " << edge.first << "-" << edge.second;
        }
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](int u) { return u > 0; })) << "a vertex is never used";
    }
}

TEST_F(RoundedCubeMeshTest, VerticesLieAtTheRoundingRadiusFromTheirInnerPoint) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(Name(s));
        RoundedCube* c = Make(s);
        for (std::size_t i = 0; i < c->vertices.size(); ++i) {
            glm::vec3 inner = InnerPoint(*c, GridOf(*c, i));
            const glm::vec3& v = c->vertices[i];
            const glm::vec3& n = c->normals[i];
            EXPECT_NEAR(glm::distance(v, inner), static_cast<float>(s.r), 1e-5f) << "vertex " << i;
            if (s.r == 0) {
                // Sharp box: every vertex on its grid point, every normal zero.
                EXPECT_EQ(v, glm::vec3(GridOf(*c, i)));
                EXPECT_EQ(n, glm::vec3(0.0f));
            } else {
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
                // Ties the normal to the position: stepping from the inner point along it by the
                // roundness must land on the vertex.
                EXPECT_LT(glm::distance(v, inner + n * static_cast<float>(s.r)), 1e-5f);
            }
        }
    }
}

TEST_F(RoundedCubeMeshTest, GridPositionsWrapInTheirByteColours) {
    // A side of 300 passes the byte range, so x = 256 is stored as 0 and x = 300 as 44.
    RoundedCube* c = Make({300, 1, 2, 0});
    ASSERT_TRUE(c->mesh);
    int wrapped = 0;
    for (std::size_t i = 0; i < c->vertices.size(); ++i) {
        // With no rounding a vertex sits on its grid point, so the position gives the colour.
        glm::ivec3 g(c->vertices[i]);
        const engine::Color32& col = c->cubeUV[i];
        EXPECT_EQ(col.r, g.x & 0xFF);
        EXPECT_EQ(col.g, g.y & 0xFF);
        EXPECT_EQ(col.b, g.z & 0xFF);
        EXPECT_EQ(col.a, 0);
        if (g.x >= 256) ++wrapped;
    }
    // Proves that positions past 255 were really met, so the colour checks above covered wrapping.
    EXPECT_GT(wrapped, 0);
    EXPECT_EQ(c->mesh->colors32(), c->cubeUV);
}

TEST_F(RoundedCubeMeshTest, EachObjectOwnsItsMesh) {
    RoundedCube* a = Make({3, 2, 3, 1});
    RoundedCube* b = Make({3, 2, 3, 1});
    EXPECT_NE(a->mesh, b->mesh);
    // Equal content still lets the renderer draw both from one upload.
    EXPECT_EQ(a->mesh->contentHash(), b->mesh->contentHash());

    auto* holder = Create("WithFilter");
    auto* filter = holder->AddComponent<engine::MeshFilter>();
    auto* c = holder->AddComponent<RoundedCube>(2, 2, 2, 1);
    // The cube must use the filter already on the object rather than add a second one.
    EXPECT_EQ(holder->GetComponents<engine::MeshFilter>().size(), 1u);
    EXPECT_EQ(filter->mesh, c->mesh);
}
