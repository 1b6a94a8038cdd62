/*
 * Checks the geometry of the rings RingBuilder makes and the order in which PlatformParent
 * collects their cubes. The index of a cube must equal the player's sector, since patterns and
 * points address cubes by that number. The tests compare positions with the expected angles, cast
 * the player's ground ray against the colliders, and repeat the order check on pooled copies and
 * on a ring with an inactive cube.
 */
#include <cmath>
#include <string>

#include "RingScene.h"
#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "world/CubePlatform.h"
#include "world/TubeGeometry.h"

using namespace world;
using namespace engine;

namespace {
// The collider the player's ground ray meets, or nullptr.
Collider* GroundUnder(const core::Player& player) {
    RaycastHit hit;
    glm::vec3 origin = player.groundCheck->position();
    // The ray follows the player's own down direction, so it points at the floor in whichever
    // sector the pivot has turned the player to.
    if (!Physics::Raycast(origin, -player.transform()->up(), 1.0f, &hit)) return nullptr;
    return hit.collider;
}

float Radius(const glm::vec3& p) {
    // Distance from the tube's axis, which runs along z; the depth plays no part.
    return std::hypot(p.x, p.y);
}
}  // namespace

class RingBuilderTest : public TestWorld {};

TEST_F(RingBuilderTest, CubeKSitsInSectorKWithItsMarkerTowardsTheAxis) {
    PlatformParent* ring = RingScene::Ring();
    ASSERT_EQ(ring->CubePlatforms.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("cube " + std::to_string(k));
        CubePlatform* cube = ring->CubePlatforms[static_cast<size_t>(k)].get();
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->gameObject()->name(), "Cube " + std::to_string(k));

        float a = glm::radians(45.0f * static_cast<float>(k));
        // Sector 0 lies straight below the axis and the angle grows by 45 degrees per cube, so
        // cube 2 has the direction (1, 0) and cube 4 lies at the top.
        glm::vec3 dir{std::sin(a), -std::cos(a), 0.0f};
        glm::vec3 centre = cube->transform()->position();
        EXPECT_NEAR(centre.x, 4.2f * dir.x, 1e-4f);
        EXPECT_NEAR(centre.y, 4.2f * dir.y, 1e-4f);
        EXPECT_EQ(cube->localPositionDefault, cube->transform()->localPosition());

        ASSERT_TRUE(cube->m_itemPosition);
        glm::vec3 item = cube->m_itemPosition->transform()->position();
        EXPECT_NEAR(Radius(item), 2.9f, 1e-4f);
        // Both vectors have length one, so a dot product of 1 means the marker lies in the same
        // direction as its cube, only closer to the axis.
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(item)), glm::vec2(dir)), 1.0f, 1e-5f);

        auto* box = dynamic_cast<BoxCollider*>(cube->m_collider.get());
        ASSERT_NE(box, nullptr);
        // A little longer than the ring, so that neighbouring rings overlap.
        EXPECT_EQ(box->size, glm::vec3(2.6f, 1.0f, 1.02f));
        ASSERT_TRUE(cube->m_renderer);
        EXPECT_TRUE(cube->m_renderer->enabled());
    }
}

TEST_F(RingBuilderTest, PlayerInSectorKStandsOnCubeK) {
    RingScene scene;
    // Placed at the player's depth, as otherwise the ground ray could pass beside the ring.
    PlatformParent* ring = RingScene::Ring(scene.tube.player->transform()->position().z);
    for (int k = 0; k < 8; ++k) {
        scene.PutPlayerInSector(k);
        ASSERT_EQ(scene.tube.player->GetPlayerPosition(), k);
        EXPECT_EQ(GroundUnder(*scene.tube.player), ring->CubePlatforms[static_cast<size_t>(k)]->m_collider.get())
            << "sector " << k;
    }
}

TEST_F(RingBuilderTest, RingsLaidEndToEndLeaveNoSeamUnderThePlayer) {
    RingScene scene;
    const float length = 3.0f;
    PlatformParent* a = RingScene::Ring(0.0f);
    PlatformParent* b = RingScene::Ring(length);
    ASSERT_EQ(a->transform()->localScale().z, length);
    ASSERT_EQ(b->transform()->localScale().z, length);
    scene.tube.player->transform()->SetLocalPosition({0.0f, -3.13f, 0.0f});
    // The depths straddle the seam at 1.5. Boxes of 1.02 scaled by 3 are 3.06 long, so the first
    // ring reaches 1.53 and the second begins at 1.47.
    for (float z : {1.4f, 1.49f, 1.5f, 1.51f, 1.6f}) {
        scene.tube.pivot->transform()->SetPosition({0.0f, 0.0f, z});
        EXPECT_NE(GroundUnder(*scene.tube.player), nullptr) << "z " << z;
    }
}

TEST_F(RingBuilderTest, TemplateCopiesAreCompleteRingsCollectedInHierarchyOrder) {
    RingScene scene;
    GameObject* copy = scene.pool->Spawn(PlatformParent::ringTemplate);
    ASSERT_NE(copy, nullptr);
    auto* ring = copy->GetComponent<PlatformParent>();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->CubePlatforms.size(), 8u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(ring->CubePlatforms[static_cast<size_t>(k)]->gameObject()->name(), "Cube " + std::to_string(k));
}

TEST_F(RingBuilderTest, InactiveCubesAreCollectedInTheirPlace) {
    // Inactive at first, so that cube 3 can be switched off before the ring's activation.
    GameObject* object = GameObject::Create("Ring", nullptr, false);
    PlatformParent* ring = RingBuilder::Build(*object);
    object->transform()->Find("Cube 3")->gameObject()->SetActive(false);
    object->SetActive(true);
    // If the inactive cube were skipped, cube 4 would move to index 3 and the later cubes would no
    // longer match their sectors.
    ASSERT_EQ(ring->CubePlatforms.size(), 8u);
    EXPECT_EQ(ring->CubePlatforms[3]->gameObject()->name(), "Cube 3");
    EXPECT_EQ(ring->CubePlatforms[4]->gameObject()->name(), "Cube 4");
    EXPECT_FALSE(Logged(LogLevel::Error, "cubes"));
}
