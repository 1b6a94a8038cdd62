/*
 * Exercises one cube of a tube ring: activation shows it and flies it in to its home position,
 * deactivation turns it into a hole, and a pooled point can be placed on it. SetUp builds the
 * scene and a ring at depth 20, then keeps the cube's home position as the reference for the
 * flight. Points are requested after an activation, while the cube is still far out, so they have
 * to travel with it.
 */
#include <cmath>
#include <memory>

#include "RingScene.h"
#include "TestWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "world/CubePlatform.h"

using namespace engine;

namespace {
// Sector 1: neither of the cube's home coordinates across the tube is 0.
constexpr int kCube = 1;
}  // namespace

class CubePlatformTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        scene_ = std::make_unique<RingScene>();
        ring = RingScene::Ring(20.0f);
        cube = ring->CubePlatforms[kCube].get();
        home = cube->localPositionDefault;
    }
    std::unique_ptr<RingScene> scene_;
    world::PlatformParent* ring = nullptr;
    world::CubePlatform* cube = nullptr;
    glm::vec3 home{0.0f};

    // Both parts must be on, as a cube could otherwise be visible but not solid, or the reverse.
    bool Present() const { return cube->m_renderer->enabled() && cube->m_collider->enabled(); }
};

TEST_F(CubePlatformTest, FliesInFromAHundredTimesFartherOutOverTwoSecondsEasingOutQuartically) {
    cube->ActivatedRendererAndCollider();
    // Only x and y are scaled; z stays at home, so the cube closes in on the tube's axis without
    // moving along it.
    EXPECT_LT(glm::distance(cube->transform()->localPosition(), {home.x * 100.0f, home.y * 100.0f, home.z}), 1e-4f);
    EXPECT_TRUE(Present());
    EXPECT_TRUE(cube->tweener.IsActive());

    StepSeconds(1.0);
    // Quartic ease-out has covered 1 - 0.5^4 of the way at half time.
    const float covered = (100.0f - cube->transform()->localPosition().x / home.x) / 99.0f;
    // The measure is 0 at 100 times home and 1 at home. At half time x is about 7.19 times home.x,
    // and (100 - 7.19) / 99 = 0.9375. It divides by home.x, which therefore must not be 0.
    EXPECT_NEAR(covered, 0.9375f, 0.01f);

    StepSeconds(1.05);
    // Exact equality: once the two seconds are over, the cube must sit on its home position, not
    // merely near it.
    EXPECT_EQ(cube->transform()->localPosition(), home);
    EXPECT_FALSE(cube->tweener.IsActive());
}

TEST_F(CubePlatformTest, AHoleIsNeitherDrawnNorSolidAndStopsWhereItWas) {
    cube->ActivatedRendererAndCollider();
    Step(10);
    const glm::vec3 midFlight = cube->transform()->localPosition();
    cube->DeactivateRendererAndCollider();
    EXPECT_FALSE(cube->m_renderer->enabled());
    EXPECT_FALSE(cube->m_collider->enabled());
    EXPECT_FALSE(cube->m_itemPosition->activeSelf());
    // The object itself stays active; only the renderer, the collider and the item position are
    // switched off.
    EXPECT_TRUE(cube->gameObject()->activeSelf());
    EXPECT_FALSE(Tweens::IsTweening(cube->transform()));
    Step(10);
    // Ten more frames without movement show that the flight was ended, not just hidden.
    EXPECT_EQ(cube->transform()->localPosition(), midFlight);

    cube->ActivatedRendererAndCollider();
    EXPECT_TRUE(Present());
    EXPECT_TRUE(cube->m_itemPosition->activeSelf());
}

TEST_F(CubePlatformTest, APointPlacedDuringTheFlyInFollowsTheCubeToItsPlace) {
    cube->ActivatedRendererAndCollider();
    GameObject* point = cube->ActivatePoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->name(), "PointPrefab");
    EXPECT_TRUE(point->activeSelf());
    EXPECT_EQ(cube->point.get(), point);
    EXPECT_LT(glm::distance(point->transform()->position(), cube->m_itemPosition->transform()->position()), 1e-4f);
    // Far beyond the final distance of 2.9 from the axis, which proves that the point was placed
    // in mid-flight and not at the cube's home.
    EXPECT_GT(std::hypot(point->transform()->position().x, point->transform()->position().y), 250.0f);

    StepSeconds(2.1);
    EXPECT_LT(glm::distance(point->transform()->position(), cube->m_itemPosition->transform()->position()), 1e-4f);
    EXPECT_NEAR(std::hypot(point->transform()->position().x, point->transform()->position().y), 2.9f, 1e-4f);
    EXPECT_NEAR(point->transform()->position().z, 20.0f, 1e-4f);
}

TEST_F(CubePlatformTest, TheNextActivationForgetsThePointWhichStaysBehind) {
    cube->ActivatedRendererAndCollider();
    GameObject* point = cube->ActivatePoint();
    ASSERT_NE(point, nullptr);
    const glm::vec3 start = point->transform()->position();
    // Restarts the flight from far out. A point still attached would be carried along, so its
    // unchanged position below shows that the link is cut.
    cube->ActivatedRendererAndCollider();
    EXPECT_FALSE(cube->point);
    StepSeconds(2.1);
    EXPECT_EQ(point->transform()->position(), start);
}

TEST_F(CubePlatformTest, DeactivatingTheRingStopsTheFlyIn) {
    cube->ActivatedRendererAndCollider();
    Step(5);
    // Only the parent is switched off; the cube has to end its own tween when it becomes inactive
    // through it.
    ring->gameObject()->SetActive(false);
    EXPECT_FALSE(cube->tweener.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(cube->transform()));
}

TEST_F(CubePlatformTest, NoPointWithoutAPointTemplate) {
    // Removes the last pool entry, the one for points. The cube still activates, but the request
    // for a point returns null and logs a warning.
    scene_->pool->poolingObjects.pop_back();
    cube->ActivatedRendererAndCollider();
    EXPECT_EQ(cube->ActivatePoint(), nullptr);
    EXPECT_FALSE(cube->point);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Pool is out of objects"));
}

TEST_F(CubePlatformTest, NoPointWithoutAPoolManager) {
    engine::Destroy(scene_->pool->gameObject());
    // Gives the destruction a frame to take effect before the cube looks for the pool.
    Step(1);
    cube->ActivatedRendererAndCollider();
    EXPECT_EQ(cube->ActivatePoint(), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Warning, "no pool manager"));
}
