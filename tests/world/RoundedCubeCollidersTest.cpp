/*
 * Checks the colliders `RoundedCube` puts on its object and the conditions under which it builds
 * at all. Given sizes through `AddComponent` on an active object it builds at once; on an inactive
 * one it waits for activation and reads its fields then. The first test compares list positions as
 * well as geometry, so a change in the order of creation fails it.
 */
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "world/RoundedCube.h"

using namespace world;

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;

using RoundedCubeCollidersTest = TestWorld;

TEST_F(RoundedCubeCollidersTest, ThreeBoxesThenTwelveCapsulesInOrder) {
    auto* go = Create("Cube");
    go->AddComponent<RoundedCube>(4, 3, 6, 1);
    std::vector<Collider*> all = go->GetComponents<Collider>();
    ASSERT_EQ(all.size(), 15u);

    const glm::vec3 centre(2.0f, 1.5f, 3.0f);
    // Each box keeps one full side and loses the roundness at both ends of the other two: for 4 x
    // 3 x 6 with roundness 1 the first is 4 by 3 - 2 = 1 by 6 - 2 = 4.
    const std::vector<glm::vec3> boxSizes = {{4, 1, 4}, {2, 3, 4}, {2, 1, 6}};
    for (int i = 0; i < 3; ++i) {
        auto* box = dynamic_cast<BoxCollider*>(all[static_cast<std::size_t>(i)]);
        ASSERT_NE(box, nullptr) << "collider " << i;
        EXPECT_EQ(box->size, boxSizes[static_cast<std::size_t>(i)]) << "box " << i;
        // Boxes sit on the mesh's middle, like the capsules round them.
        EXPECT_EQ(box->center, centre) << "box " << i;
    }

    struct Capsule {
        int direction;
        glm::vec3 centre;
    };
    // min = (1, 1, 1), half = (2, 1.5, 3), max = (3, 2, 5).
    const std::vector<Capsule> capsules = {
        {0, {2, 1, 1}},   {0, {2, 1, 5}},   {0, {2, 2, 1}}, {0, {2, 2, 5}}, {1, {1, 1.5, 1}}, {1, {1, 1.5, 5}},
        {1, {3, 1.5, 1}}, {1, {3, 1.5, 5}}, {2, {1, 1, 3}}, {2, {1, 2, 3}}, {2, {3, 1, 3}},   {2, {3, 2, 3}},
    };
    for (std::size_t i = 0; i < capsules.size(); ++i) {
        auto* c = dynamic_cast<CapsuleCollider*>(all[3 + i]);
        ASSERT_NE(c, nullptr) << "collider " << 3 + i;
        EXPECT_EQ(c->direction, capsules[i].direction) << "capsule " << i;
        EXPECT_EQ(c->center, capsules[i].centre) << "capsule " << i;
        EXPECT_FLOAT_EQ(c->radius, 1.0f) << "capsule " << i;
        // A capsule's centre lies halfway along its own axis, so doubling that coordinate gives
        // the cube's full side: 4 along x, 3 along y, 6 along z.
        EXPECT_FLOAT_EQ(c->height, 2.0f * capsules[i].centre[capsules[i].direction]) << "capsule " << i;
    }
}

TEST_F(RoundedCubeCollidersTest, SizesBelowTheMinimumAreRejected) {
    struct Case {
        int x, y, z;
    };
    // Every entry has x or z below 2, or y below 1.
    for (Case s : std::vector<Case>{{1, 1, 2}, {2, 1, 1}, {2, 0, 2}, {1, 5, 1}, {0, 0, 0}, {-4, 2, 3}, {3, -1, 3}}) {
        std::string label = std::to_string(s.x) + "x" + std::to_string(s.y) + "x" + std::to_string(s.z);
        SCOPED_TRACE(label);
        // An error left from an earlier size could otherwise satisfy the log check for this one.
        logs.clear();
        auto* go = Create("Bad " + label);
        auto* cube = go->AddComponent<RoundedCube>(s.x, s.y, s.z, 1);
        EXPECT_FALSE(cube->mesh);
        EXPECT_TRUE(cube->vertices.empty());
        EXPECT_TRUE(go->GetComponents<Collider>().empty());
        auto* filter = go->GetComponent<engine::MeshFilter>();
        // Either outcome is accepted: no filter at all, or a filter without a mesh.
        EXPECT_TRUE(!filter || !filter->mesh);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "below the minimum")) << label;
    }
    // The smallest accepted sizes still build.
    auto* ok = Create("Smallest")->AddComponent<RoundedCube>(2, 1, 2, 0);
    EXPECT_TRUE(ok->mesh);
}

TEST_F(RoundedCubeCollidersTest, SizesSetBeforeActivationAreUsed) {
    auto* go = engine::GameObject::Create("Late", nullptr, false);
    auto* cube = go->AddComponent<RoundedCube>();
    cube->xSize = 3;
    cube->ySize = 2;
    cube->zSize = 2;
    cube->roundness = 1;
    EXPECT_FALSE(cube->mesh);
    go->SetActive(true);
    ASSERT_TRUE(cube->mesh);
    EXPECT_EQ(cube->mesh->vertexCount(), RoundedCube::VertexCount(3, 2, 2));
}
