#include <cmath>
#include <vector>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {
constexpr float kEps = 1e-4f;
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}
}  // namespace

class PhysicsRaycastTest : public TestWorld {
protected:
    BoxCollider* BoxAt(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject* go = Create("box");
        go->transform()->SetPosition(position);
        return go->AddComponent<BoxCollider>(size);
    }
    static RaycastHit Cast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance = 100.0f) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(origin, dir, maxDistance, &hit));
        return hit;
    }
};

TEST_F(PhysicsRaycastTest, NearestHitComesFirstWhateverTheCreationOrder) {
    BoxCollider* far = BoxAt({0, 0, 15});
    BoxCollider* near = BoxAt({0, 0, 5});
    BoxCollider* middle = BoxAt({0, 0, 10});

    RaycastHit hit = Cast(glm::vec3(0.0f), kForward);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    auto all = Physics::RaycastAll(glm::vec3(0.0f), kForward, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, middle);
    EXPECT_EQ(all[2].collider, far);
    EXPECT_NEAR(all[2].distance, 14.5f, kEps);
}

TEST_F(PhysicsRaycastTest, DisabledCollidersAndInactiveObjectsNeverStopARay) {
    BoxCollider* near = BoxAt({0, 0, 5});
    BoxCollider* middle = BoxAt({0, 0, 10});
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent->transform());
    child->transform()->SetPosition({0, 0, 2});
    child->AddComponent<BoxCollider>();
    BoxCollider* far = BoxAt({0, 0, 15});

    near->SetEnabled(false);
    parent->SetActive(false);
    middle->gameObject()->SetActive(false);
    EXPECT_EQ(Cast(glm::vec3(0.0f), kForward).collider, far);
    EXPECT_EQ(Physics::RaycastAll(glm::vec3(0.0f), kForward).size(), 1u);

    // Switched back on, they are seen again.
    near->SetEnabled(true);
    EXPECT_EQ(Cast(glm::vec3(0.0f), kForward).collider, near);
    parent->SetActive(true);
    EXPECT_NEAR(Cast(glm::vec3(0.0f), kForward).distance, 1.5f, kEps);

    // A destroyed collider is gone once the frame has ended.
    Destroy(child->GetComponent<BoxCollider>());
    Step();
    EXPECT_EQ(Cast(glm::vec3(0.0f), kForward).collider, near);
}

TEST_F(PhysicsRaycastTest, RotatedAndScaledBoxesAreHitOnTheirTrueFaces) {
    // Box rotated 30° about y: the ray through its centre meets the local -z face.
    BoxCollider* box = BoxAt({0, 0, 10}, glm::vec3(2.0f));
    box->transform()->SetEulerAngles({0, 30, 0});
    RaycastHit hit = Cast(glm::vec3(0.0f), kForward);
    EXPECT_NEAR(hit.distance, 10.0f - 1.0f / std::cos(glm::radians(30.0f)), kEps);
    ExpectNear(hit.normal, box->transform()->rotation() * glm::vec3(0, 0, -1));

    // At 45° the ray meets the vertical edge.
    box->transform()->SetEulerAngles({0, 45, 0});
    EXPECT_NEAR(Cast(glm::vec3(0.0f), kForward).distance, 10.0f - std::sqrt(2.0f), kEps);
    // A ray 1.2 to the side of the centre misses the unrotated box but meets the turned one.
    EXPECT_TRUE(Physics::Raycast({1.2f, 0, 0}, kForward));
    box->transform()->SetEulerAngles({0, 0, 0});
    EXPECT_FALSE(Physics::Raycast({1.2f, 0, 0}, kForward));

    // A parent's scale stretches the box; a parent's rotation turns the child with it.
    GameObject* parent = Create("parent");
    parent->transform()->SetLocalScale({1, 1, 4});
    box->transform()->SetParent(parent->transform(), false);
    box->transform()->SetLocalPosition({0, 0, 2.5f});
    EXPECT_NEAR(Cast(glm::vec3(0.0f), kForward).distance, 6.0f, kEps);
    parent->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), kForward, 100.0f));
    hit = Cast(glm::vec3(0.0f), {1, 0, 0});
    EXPECT_NEAR(hit.distance, 6.0f, kEps);
    ExpectNear(hit.normal, {-1, 0, 0});
    // Across the stretched axis the box is still one unit thick on each side.
    EXPECT_NEAR(Cast({10, 0, -5}, kForward).distance, 4.0f, kEps);
}

TEST_F(PhysicsRaycastTest, CapsulesAreHitOnTheirSideAndOnTheirRoundEnds) {
    GameObject* go = Create("capsule");
    go->transform()->SetPosition({0, 0, 10});
    // Along x: the ends' centres sit at x = ±1.5.
    go->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.5f, 4.0f, 0);

    struct Case {
        float x;
        bool hits;
        float distance;
    };
    // Side at x = 0; the end sphere at x = 1.8 (0.3 off its centre, so sqrt(0.25 - 0.09) = 0.4 deep);
    // beyond the tip at x = 2.1 nothing.
    for (Case c : {Case{0.0f, true, 9.5f}, Case{1.8f, true, 9.6f}, Case{-1.8f, true, 9.6f}, Case{2.1f, false, 0}}) {
        RaycastHit hit;
        bool hits = Physics::Raycast({c.x, 0, 0}, kForward, 100.0f, &hit);
        EXPECT_EQ(hits, c.hits) << "x = " << c.x;
        if (hits && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, kEps) << "x = " << c.x;
        }
    }
    RaycastHit side = Cast(glm::vec3(0.0f), kForward);
    ExpectNear(side.normal, {0, 0, -1});

    // Along the axis, the ray meets the tip; a non-uniform scale across the axis widens the radius.
    go->AddComponent<CapsuleCollider>(glm::vec3(0, 0, -6), 0.5f, 4.0f, 2);
    EXPECT_NEAR(Cast(glm::vec3(0.0f), kForward).distance, 2.0f, kEps);
    go->transform()->SetLocalScale({1, 3, 1});
    EXPECT_TRUE(Physics::Raycast({0, 1.4f, 0}, kForward, 3.0f));
}

TEST_F(PhysicsRaycastTest, SpheresFollowTheirLargestScale) {
    GameObject* go = Create("sphere");
    go->transform()->SetPosition({0, 0, 10});
    go->transform()->SetLocalScale({2, 1, 1});
    go->AddComponent<SphereCollider>(1.0f);
    RaycastHit hit = Cast({0, 0, -5}, kForward);
    EXPECT_NEAR(hit.distance, 13.0f, kEps);
    ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(PhysicsRaycastTest, RoundedCubeCollidersMissTheCornerThatTheRoundingRemoves) {
    // The colliders of a 4 x 4 x 4 cube rounded by 1: three boxes through the middle, twelve
    // capsules along the edges, all in the 0..4 grid.
    GameObject* cube = Create("cube");
    const float r = 1.0f;
    const glm::vec3 half(2.0f);
    cube->AddComponent<BoxCollider>(glm::vec3(4, 2, 2), half);
    cube->AddComponent<BoxCollider>(glm::vec3(2, 4, 2), half);
    cube->AddComponent<BoxCollider>(glm::vec3(2, 2, 4), half);
    const float lo = r;
    const float hi = 4.0f - r;
    for (float a : {lo, hi}) {
        for (float b : {lo, hi}) {
            cube->AddComponent<CapsuleCollider>(glm::vec3(2, a, b), r, 4.0f, 0);
            cube->AddComponent<CapsuleCollider>(glm::vec3(a, 2, b), r, 4.0f, 1);
            cube->AddComponent<CapsuleCollider>(glm::vec3(a, b, 2), r, 4.0f, 2);
        }
    }
    // Straight at a face: the flat side at z = 4.
    RaycastHit face = Cast({2, 2, 10}, {0, 0, -1});
    EXPECT_NEAR(face.distance, 6.0f, kEps);
    // Along the diagonal towards the corner: the round corner of radius 1 about (3, 3, 3).
    RaycastHit corner = Cast({10, 10, 10}, {-1, -1, -1});
    EXPECT_NEAR(corner.distance, 7.0f * std::sqrt(3.0f) - 1.0f, 1e-3f);
    ExpectNear(corner.normal, glm::normalize(glm::vec3(1.0f)));
    // Just inside the sharp box's corner, outside the rounded one.
    EXPECT_FALSE(Physics::Raycast({3.9f, 3.9f, 10}, {0, 0, -1}));
}

TEST_F(PhysicsRaycastTest, MaxDistanceAndRayStartRules) {
    BoxCollider* near = BoxAt({0, 0, 5});
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), kForward, 4.49f));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), kForward, 4.5f));
    // Behind the origin nothing is hit.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), -kForward));
    // The direction's length does not matter; a zero, non-finite direction or negative reach hits nothing.
    EXPECT_NEAR(Cast(glm::vec3(0.0f), kForward * 7.0f).distance, 4.5f, kEps);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f)));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, NAN)));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), kForward, -1.0f));
    // A ray that starts inside a collider passes out of it and meets the next one.
    BoxCollider* far = BoxAt({0, 0, 10});
    EXPECT_EQ(Cast({0, 0, 5}, kForward).collider, far);
    // A ray from the surface inwards hits at distance zero.
    RaycastHit onSurface = Cast({0, 0, 4.5f}, kForward);
    EXPECT_EQ(onSurface.collider, near);
    EXPECT_NEAR(onSurface.distance, 0.0f, kEps);
}

TEST_F(PhysicsRaycastTest, TriggersAndLayersFollowTheQuery) {
    BoxCollider* trigger = BoxAt({0, 0, 3});
    trigger->isTrigger = true;
    BoxCollider* ignored = BoxAt({0, 0, 6});
    ignored->layer = Physics::IgnoreRaycastLayer;
    BoxCollider* odd = BoxAt({0, 0, 9});
    odd->layer = 40;
    BoxCollider* plain = BoxAt({0, 0, 12});

    EXPECT_EQ(Cast(glm::vec3(0.0f), kForward).collider, plain);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), kForward, 100.0f, &hit, Physics::AllLayers));
    EXPECT_EQ(hit.collider, ignored);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), kForward, 100.0f, &hit, Physics::AllLayers, TriggerQuery::Collide));
    EXPECT_EQ(hit.collider, trigger);
    // Only layer 2 in the mask: the plain collider on layer 0 is not seen.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), kForward, 100.0f, &hit, 1u << Physics::IgnoreRaycastLayer));
    EXPECT_EQ(hit.collider, ignored);
    EXPECT_EQ(Physics::RaycastAll(glm::vec3(0.0f), kForward, 100.0f, Physics::AllLayers).size(), 2u);
}

TEST_F(PhysicsRaycastTest, CollidersFollowTheirObjectsAndGravityResetsWithTheWorld) {
    BoxCollider* box = BoxAt({0, 0, 5});
    box->transform()->SetPosition({0, 0, 20});
    EXPECT_NEAR(Cast(glm::vec3(0.0f), kForward).distance, 19.5f, kEps);
    box->transform()->SetPosition({0, 5, 5});
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), kForward));

    Physics::SetGravity(glm::vec3(0.0f));
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f));
    World::Get().Clear();
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, kForward));
}
