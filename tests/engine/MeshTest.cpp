/*
 * Builds small meshes by hand and through the generators, then checks validation, sub-mesh bounds,
 * content hashing and winding. The hand-made cases start from a fresh valid triangle and change
 * one thing, so a differing result can be put down to that change. The generated meshes are
 * validated first and then checked triangle by triangle.
 */
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/Meshes.h"

using namespace engine;

using MeshTest = TestWorld;

namespace {
// Sets positions and indices only. Normals, colours and texture coordinates stay empty, which
// Validate accepts; they are checked against the three vertices once present.
std::unique_ptr<Mesh> Triangle() {
    auto m = std::make_unique<Mesh>("Triangle");
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->SetTriangles({0, 1, 2});
    return m;
}
}  // namespace

TEST_F(MeshTest, ValidationNamesWhatIsWrong) {
    struct Case {
        const char* label;
        void (*spoil)(Mesh&);
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"index past the vertices",
         [](Mesh& m) {
             m.SetTriangles({0, 1, 3});
         },
         "refers to vertex 3"},
        {"partial triangle",
         [](Mesh& m) {
             m.SetTriangles({0, 1});
         },
         "not a multiple of 3"},
        {"normals short",
         [](Mesh& m) {
             m.SetNormals({{0, 0, 1}});
         },
         "normal count"},
        {"colours long", [](Mesh& m) { m.SetColors32(std::vector<Color32>(4)); }, "colour count"},
        {"uv short",
         [](Mesh& m) {
             m.SetUV({{0, 0}});
         },
         "texture coordinate count"},
    };
    for (const auto& c : cases) {
        auto m = Triangle();
        std::string why;
        // The mesh must pass before it is spoiled, otherwise the failure below could have another
        // cause.
        EXPECT_TRUE(m->Validate(&why)) << why;
        c.spoil(*m);
        EXPECT_FALSE(m->Validate(&why)) << c.label;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.label << ": " << why;
    }
}

TEST_F(MeshTest, SubMeshesOutsideTheRangeAreRefused) {
    auto m = Triangle();
    m->SetSubMeshCount(2);
    m->SetTriangles({2, 1, 0}, 1);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<std::uint32_t>{2, 1, 0}));
    // A refused SetTriangles must leave the version as it was, since nothing in the mesh changed.
    auto before = m->version();
    m->SetTriangles({0, 1, 2}, 2);
    EXPECT_TRUE(Logged(LogLevel::Error, "sub-mesh 2 does not exist"));
    EXPECT_EQ(m->version(), before);
    EXPECT_TRUE(m->GetTriangles(5).empty());
    EXPECT_TRUE(m->GetTriangles(-1).empty());
}

TEST_F(MeshTest, ContentHashFollowsTheContent) {
    auto a = Triangle();
    auto b = Triangle();
    EXPECT_EQ(a->contentHash(), b->contentHash());
    b->SetUV({{0, 0}, {0, 1}, {1, 0}});
    EXPECT_NE(a->contentHash(), b->contentHash());
    a->SetUV({{0, 0}, {0, 1}, {1, 0}});
    EXPECT_EQ(a->contentHash(), b->contentHash());
    // The same indices split differently between sub-meshes are another mesh.
    a->SetSubMeshCount(2);
    // Sub-mesh 1 is still empty here, so the extra count alone has to alter the hash.
    EXPECT_NE(a->contentHash(), b->contentHash());
}

// Back faces are culled, so a generator that winds a face the wrong way shows a hole.
TEST_F(MeshTest, GeneratedMeshesFaceTheRightWay) {
    struct Case {
        const char* label;
        std::shared_ptr<Mesh> mesh;
        float facing;  // +1 outwards from the origin, -1 inwards
    };
    const std::vector<Case> cases = {
        {"box", Meshes::Box(), 1.0f},
        {"sphere", Meshes::Sphere(12, 8), 1.0f},
        {"inward sphere", Meshes::Sphere(12, 8, true), -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string why;
        // Stops the test on failure, because the loop below indexes vertices through t and reads i
        // + 1 and i + 2 without bounds checks.
        ASSERT_TRUE(c.mesh->Validate(&why)) << why;
        const auto& v = c.mesh->vertices();
        const auto& t = c.mesh->GetTriangles(0);
        ASSERT_FALSE(t.empty());
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The cross product's direction follows the winding: (0,0,0), (0,1,0), (1,0,0) gives
            // (0,0,-1). Comparing it with the centroid works only for convex shapes around the
            // origin; facing flips the sign for the inward sphere.
            glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            glm::vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            EXPECT_GT(glm::dot(n, centroid) * c.facing, 0.0f) << "triangle " << i / 3;
            // Normals agree with the side that is drawn.
            EXPECT_GT(glm::dot(c.mesh->normals()[t[i]], n), 0.0f) << "triangle " << i / 3;
        }
        // Just above sqrt(0.75) = 0.86603, the distance from the centre to a corner of a cube with
        // half-size 0.5.
        for (const auto& p : v) EXPECT_LE(glm::length(p), 0.8661f);
    }
    auto quad = Meshes::Quad();
    const auto& qv = quad->vertices();
    const auto& qt = quad->GetTriangles(0);
    ASSERT_EQ(qt.size(), 6u);
    // A flat quad has no inside to compare with, so both triangles must simply face +y.
    for (std::size_t i = 0; i < qt.size(); i += 3)
        EXPECT_GT(glm::cross(qv[qt[i + 1]] - qv[qt[i]], qv[qt[i + 2]] - qv[qt[i]]).y, 0.0f);
}
