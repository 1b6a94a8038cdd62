/*
 * Steps a small test world and checks when a point counts as collected or missed, how large it is
 * drawn, and what its prefab copies hold. The fixture carries a recorder that listens to the two
 * global point events, so a test builds a point, moves it, the player's surroundings or the
 * camera, steps some frames and compares counts for that game object. Points normally start parked
 * out of range, which ties a later report to the move the test made. The counts add up over a
 * whole test, so checks are made per object.
 */
#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "MiniTube.h"
#include "TestWorld.h"
#include "audio/BackgroundAnim.h"
#include "base/EventManager.h"
#include "core/PointBuilder.h"
#include "core/PointTrigger.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

using namespace base;
using namespace core;
using namespace engine;

namespace {
// Records which points were reported collected and missed.
struct PointReports {
    std::vector<GameObject*> collected, missed;
    void OnCollected(GameObject* o) { collected.push_back(o); }
    void OnMissed(GameObject* o) { missed.push_back(o); }
    int CollectedCount(const GameObject* o) const {
        return static_cast<int>(std::count(collected.begin(), collected.end(), o));
    }
    int MissedCount(const GameObject* o) const { return static_cast<int>(std::count(missed.begin(), missed.end(), o)); }
    // Both subscriptions are bound to this object's address, so the destructor must remove the
    // same two pairs; otherwise the static events would still refer to a recorder that is gone.
    PointReports() {
        EventManager::OnAddOnePoint.Subscribe(this, &PointReports::OnCollected);
        EventManager::OnDesactivatePointTrigger.Subscribe(this, &PointReports::OnMissed);
    }
    ~PointReports() {
        EventManager::OnAddOnePoint.Unsubscribe(this, &PointReports::OnCollected);
        EventManager::OnDesactivatePointTrigger.Unsubscribe(this, &PointReports::OnMissed);
    }
};

// Far from the player and in front of the camera: neither check fires there.
const glm::vec3 kParked{0.0f, 20.0f, 80.0f};
}  // namespace

class PointTriggerTest : public TestWorld {
protected:
    // As a member of the derived fixture it is built after TestWorld and destroyed before it, so
    // it is already listening when a test body creates its first point.
    PointReports reports;

    // A point built as the pool builds its copies, parked where nothing reaches it.
    PointTrigger* MakePoint(const glm::vec3& position = kParked) {
        GameObject* go = Create("Point");
        // The position is set before the point is built because a point checks its reach as soon
        // as it becomes active; set afterwards, that first check would use the wrong place.
        go->transform()->SetPosition(position);
        return BuildPoint(*go);
    }
    Camera* MakeCamera(const glm::vec3& position) {
        GameObject* go = Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }
    // The drawn size lives on the mesh child. The point's own transform scale is separate and sets
    // the distance at which it is missed.
    static glm::vec3 MeshScale(PointTrigger* p) { return p->pointMesh->localScale(); }
};

TEST_F(PointTriggerTest, PlayerWithinReachCollectsThePointOnceInTheNextFrame) {
    MiniTube tube;
    Step(2);
    // Read once and reused for each case, so the offsets hold only while the player stays where it
    // is.
    const glm::vec3 player = tube.player->transform()->position();
    auto* burst = tube.player->particleExplosion.get();
    // The reach is a straight-line distance that must be below 1. The diagonal 0.7, 0.7 has length
    // sqrt(0.98), about 0.99, and is collected although its parts add up to 1.4; exactly 1.0 is
    // out of reach.
    struct Case {
        glm::vec3 offset;
        bool collected;
    } cases[] = {
        {{0.99f, 0.0f, 0.0f}, true}, {{0.0f, 0.0f, 0.99f}, true}, {{0.7f, 0.0f, 0.7f}, true},
        {{1.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        PointTrigger* point = MakePoint();
        Step(1);
        // The burst belongs to the player and its total keeps growing across the cases, so each
        // case measures the difference: 40 particles for a collected point, none otherwise.
        const auto emittedBefore = burst->emittedTotal();
        point->transform()->SetPosition(player + c.offset);
        Step(1);
        EXPECT_EQ(reports.CollectedCount(point->gameObject()), c.collected ? 1 : 0);
        EXPECT_EQ(burst->emittedTotal() - emittedBefore, c.collected ? 40u : 0u);
        EXPECT_EQ(point->gameObject()->activeSelf(), !c.collected);
        // Staying in reach adds nothing: a collected point no longer checks.
        Step(5);
        EXPECT_EQ(reports.CollectedCount(point->gameObject()), c.collected ? 1 : 0);
        EXPECT_EQ(burst->emittedTotal() - emittedBefore, c.collected ? 40u : 0u);
        // A point that was out of reach is still active here; switching it off leaves the next
        // case with only its own point.
        point->gameObject()->SetActive(false);
    }
}

TEST_F(PointTriggerTest, ReactivatedPointChecksAgainAndAnInactiveOneNever) {
    MiniTube tube;
    Step(2);
    const glm::vec3 player = tube.player->transform()->position();
    PointTrigger* point = MakePoint(player + glm::vec3(0.5f, 0.0f, 0.0f));
    Step(1);
    ASSERT_EQ(reports.CollectedCount(point->gameObject()), 1);
    // Collected by the check of its own activation, it no longer hears the combo scale.
    EventManager::DOPointScale(0.4f);
    // Zero is the value a new point starts with, so the 0.4 just sent did not arrive.
    EXPECT_FLOAT_EQ(point->scale, 0.0f);
    // The point is still 0.5 from the player, so a check in these frames would raise the count.
    Step(3);
    EXPECT_EQ(reports.CollectedCount(point->gameObject()), 1);
    // Taken from the pool again, in reach: its check runs at once on activation.
    point->gameObject()->SetActive(true);
    EXPECT_EQ(reports.CollectedCount(point->gameObject()), 2);
    EXPECT_FALSE(point->gameObject()->activeSelf());
}

TEST_F(PointTriggerTest, DisabledPointStopsChecking) {
    MiniTube tube;
    Step(2);
    PointTrigger* point = MakePoint();
    Step(1);
    // Only the component is disabled; the game object stays active, and even at distance 0 nothing
    // is collected.
    point->SetEnabled(false);
    point->transform()->SetPosition(tube.player->transform()->position());
    Step(3);
    EXPECT_EQ(reports.CollectedCount(point->gameObject()), 0);
    // Enabling runs the check at once, which is why no step comes before the count.
    point->SetEnabled(true);
    EXPECT_EQ(reports.CollectedCount(point->gameObject()), 1);
}

TEST_F(PointTriggerTest, MissedOnceTheCameraIsMoreThanTwiceTheZScalePastAlongForward) {
    Camera* camera = MakeCamera({0.0f, 20.0f, -100.0f});
    // The limit is twice the z scale and must be exceeded: 0.5 gives 1.0, so 1.0 is not missed and
    // 1.01 is; 2.0 gives 4.0, between 3.9 and 4.1. The offset 3, 2 sideways changes nothing.
    struct Case {
        float zScale;
        float yawDegrees;
        glm::vec3 cameraOffset;
        bool missed;
    } cases[] = {
        {0.5f, 0.0f, {0.0f, 0.0f, 0.99f}, false},
        {0.5f, 0.0f, {0.0f, 0.0f, 1.0f}, false},
        {0.5f, 0.0f, {0.0f, 0.0f, 1.01f}, true},
        {0.5f, 0.0f, {3.0f, 2.0f, 1.01f}, true},
        // Forward turned to +x: only distance along that axis counts.
        {0.5f, 90.0f, {1.01f, 0.0f, 0.0f}, true},
        {0.5f, 90.0f, {0.0f, 0.0f, 5.0f}, false},
        {2.0f, 0.0f, {0.0f, 0.0f, 3.9f}, false},
        {2.0f, 0.0f, {0.0f, 0.0f, 4.1f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z scale " << c.zScale << ", yaw " << c.yawDegrees << ", camera +"
                                        << c.cameraOffset.x << ", " << c.cameraOffset.y << ", " << c.cameraOffset.z);
        // The previous case left the camera beside the parking place, where it could miss the new
        // point before its scale and yaw are tested.
        camera->transform()->SetPosition({0.0f, 20.0f, -100.0f});
        PointTrigger* point = MakePoint();
        point->transform()->SetLocalScale({1.0f, 1.0f, c.zScale});
        point->transform()->SetEulerAngles({0.0f, c.yawDegrees, 0.0f});
        Step(1);
        ASSERT_EQ(reports.MissedCount(point->gameObject()), 0);
        camera->transform()->SetPosition(kParked + c.cameraOffset);
        Step(1);
        EXPECT_EQ(reports.MissedCount(point->gameObject()), c.missed ? 1 : 0);
        point->gameObject()->SetActive(false);
    }
}

TEST_F(PointTriggerTest, WithoutCameraAPointIsNeverMissedButStillCollected) {
    MiniTube tube;
    // The warning is expected straight after this call, before any frame has run.
    PointTrigger* point = MakePoint({0.0f, 20.0f, -500.0f});
    EXPECT_TRUE(Logged(LogLevel::Warning, "no main camera"));
    EXPECT_FALSE(point->IsBehind());
    Step(5);
    EXPECT_EQ(reports.MissedCount(point->gameObject()), 0);
    point->transform()->SetPosition(tube.player->transform()->position());
    Step(1);
    EXPECT_EQ(reports.CollectedCount(point->gameObject()), 1);
}

TEST_F(PointTriggerTest, SizeAfterTheFirstSecondFollowsComboScaleAndBeatPulse) {
    // The expected size is 10 * combo scale + default scale + 5 * pulse. For 0.1, 0.2 and 0.1 that
    // is 1 + 0.2 + 0.5 = 1.7.
    struct Case {
        float comboScale;
        float defaultScale;
        bool withAnimator;
        float pulse;
        float expected;
    } cases[] = {
        {0.1f, 0.2f, false, 0.0f, 1.2f}, {0.0f, 0.2f, false, 0.0f, 0.2f}, {0.8f, 0.2f, false, 0.0f, 8.2f},
        {0.1f, 0.5f, false, 0.0f, 1.5f}, {0.1f, 0.2f, true, 0.1f, 1.7f},  {0.0f, 0.2f, true, 1.0f, 5.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.comboScale << ", default " << c.defaultScale << ", pulse "
                                        << c.pulse);
        // Clearing removes the previous case's animator with its pulse, and resetting the clock
        // makes each case live through its own first second.
        World::Get().Clear();
        Time::Reset();
        GameObject* animatorObject = nullptr;
        if (c.withAnimator) {
            animatorObject = Create("Background");
            animatorObject->AddComponent<audio::BackgroundAnim>()->scaleBeatPoint = c.pulse;
        }
        PointTrigger* point = MakePoint();
        point->defaultScale = c.defaultScale;
        EventManager::DOPointScale(c.comboScale);
        EXPECT_FLOAT_EQ(point->scale, c.comboScale);
        StepUntil([] { return Time::time() >= 1.0f; });
        // One more frame makes sure the size was set with the clock already at 1 or beyond.
        Step(1);
        EXPECT_FLOAT_EQ(point->scaleBeatPoint, c.pulse);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(MeshScale(point)[axis], c.expected, 1e-5f);
            EXPECT_NEAR(point->shadowMesh->localScale()[axis], c.expected, 1e-5f);
        }
    }
}

TEST_F(PointTriggerTest, DuringTheFirstSecondTheSizeMovesTowardsItsTargetByTheGameTime) {
    SetTimeScale(0.5f);
    PointTrigger* point = MakePoint();
    EventManager::DOPointScale(0.1f);
    Step(30);
    // A known starting size, far from the target, makes the move of the single next frame
    // measurable.
    point->pointMesh->SetLocalScale(glm::vec3(5.0f));
    Step(1);
    // Half a second of real time is only a quarter of game time at half speed.
    const float t = Time::time();
    ASSERT_LT(t, 0.3f);
    // The target is 10 * 0.1 + 0.2 = 1.2, and the game time itself is the fraction of the way
    // covered: at t = 0.25 the size would go from 5 to 4.05.
    EXPECT_NEAR(MeshScale(point).x, 5.0f + (1.2f - 5.0f) * t, 1e-4f);
    EXPECT_EQ(point->shadowMesh->localScale(), MeshScale(point));
}

TEST_F(PointTriggerTest, ComboScaleReachesOnlyActivePoints) {
    PointTrigger* point = MakePoint();
    point->gameObject()->SetActive(false);
    EventManager::DOPointScale(0.3f);
    EXPECT_FLOAT_EQ(point->scale, 0.0f);
    point->gameObject()->SetActive(true);
    // Sent a second time because the first went out while the point was inactive.
    EventManager::DOPointScale(0.3f);
    EXPECT_FLOAT_EQ(point->scale, 0.3f);
}

TEST_F(PointTriggerTest, PrefabCopiesCarryTheirOwnMeshes) {
    GameObject* prefab = CreatePointPrefab();
    EXPECT_EQ(prefab->name(), "PointPrefab");
    // An inactive prefab neither checks its reach nor hears the combo scale, as the tests above
    // show for inactive points.
    EXPECT_FALSE(prefab->activeSelf());
    GameObject* copy = GameObject::Instantiate(*prefab);
    auto* trigger = copy->GetComponent<PointTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_TRUE(trigger->pointMesh);
    ASSERT_TRUE(trigger->shadowMesh);
    // A copy that kept the prefab's references would find the prefab's transform as parent here,
    // and resizing it would resize the prefab's meshes.
    EXPECT_EQ(trigger->pointMesh->parent(), copy->transform());
    EXPECT_EQ(trigger->shadowMesh->parent(), copy->transform());
    EXPECT_EQ(trigger->pointMesh->gameObject()->name(), "PointMesh");
    EXPECT_EQ(trigger->shadowMesh->gameObject()->name(), "ShadowMesh");
    EXPECT_NE(trigger->pointMesh.get(), prefab->GetComponent<PointTrigger>()->pointMesh.get());
}
