#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;

namespace {
// Records every enter it hears, with the frame, and the frames of its own Update calls.
class EnterRecorder : public Component, public TriggerListener {
public:
    void OnTriggerEnter(Collider* other) override {
        entered.push_back(other);
        calls.push_back("enter@" + std::to_string(Time::frameCount()));
        if (onEnter) onEnter(other);
    }
    void Update() override { calls.push_back("update@" + std::to_string(Time::frameCount())); }
    std::vector<Collider*> entered;
    std::vector<std::string> calls;
    std::function<void(Collider*)> onEnter;
};
}  // namespace

class PhysicsTriggerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject* zone = Create("zone");
        trigger = zone->AddComponent<BoxCollider>(glm::vec3(2.0f));
        trigger->isTrigger = true;
        zoneListener = zone->AddComponent<EnterRecorder>();
        GameObject* mover = Create("mover");
        mover->transform()->SetPosition(kOutside);
        solid = mover->AddComponent<BoxCollider>();
        moverListener = mover->AddComponent<EnterRecorder>();
    }
    void MoveTo(const glm::vec3& p) { solid->transform()->SetPosition(p); }

    static constexpr glm::vec3 kOutside{10.0f, 0.0f, 0.0f};
    BoxCollider* trigger = nullptr;
    BoxCollider* solid = nullptr;
    EnterRecorder* zoneListener = nullptr;
    EnterRecorder* moverListener = nullptr;
};

TEST_F(PhysicsTriggerTest, EnterIsReportedOncePerNewOverlapOnBothSides) {
    Step();
    EXPECT_TRUE(zoneListener->entered.empty());

    MoveTo({1.4f, 0, 0});
    Step(5);
    ASSERT_EQ(zoneListener->entered.size(), 1u);
    EXPECT_EQ(zoneListener->entered[0], solid);
    ASSERT_EQ(moverListener->entered.size(), 1u);
    EXPECT_EQ(moverListener->entered[0], trigger);

    // Moving about inside is not a new enter; leaving and coming back is.
    MoveTo({0.5f, 0.5f, 0});
    Step(3);
    EXPECT_EQ(zoneListener->entered.size(), 1u);
    MoveTo(kOutside);
    Step();
    MoveTo({0, 0, 0});
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 2u);
    EXPECT_EQ(moverListener->entered.size(), 2u);
}

TEST_F(PhysicsTriggerTest, EnterArrivesBeforeTheFramesUpdateCalls) {
    Step();
    zoneListener->calls.clear();
    MoveTo({0, 0, 0});
    Step();
    const long long frame = Time::frameCount();
    std::vector<std::string> expected = {"enter@" + std::to_string(frame), "update@" + std::to_string(frame)};
    EXPECT_EQ(zoneListener->calls, expected);
}

TEST_F(PhysicsTriggerTest, SwitchedOffCollidersLeaveAndEnterAgainWhenSwitchedOn) {
    MoveTo({0, 0, 0});
    Step();
    ASSERT_EQ(zoneListener->entered.size(), 1u);

    // A cube that becomes a hole and is filled again in place is a new arrival.
    solid->SetEnabled(false);
    Step();
    solid->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 2u);

    solid->gameObject()->SetActive(false);
    Step();
    solid->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 3u);

    // A switched-off trigger reports nothing, and reports the collider again once back.
    trigger->SetEnabled(false);
    Step(2);
    EXPECT_EQ(zoneListener->entered.size(), 3u);
    trigger->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 4u);

    // A disabled listener hears nothing; the other side still does.
    MoveTo(kOutside);
    Step();
    zoneListener->SetEnabled(false);
    MoveTo({0, 0, 0});
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 4u);
    EXPECT_EQ(moverListener->entered.size(), 5u);
}

TEST_F(PhysicsTriggerTest, OnlyTriggersMeetSolidCollidersOfOtherObjects) {
    // A solid collider on the zone's own object and another trigger overlapping the zone never
    // enter it.
    trigger->gameObject()->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.9f, 0, 0));
    GameObject* other = Create("other trigger");
    other->transform()->SetPosition({-1.8f, 0, 0});
    auto* otherTrigger = other->AddComponent<SphereCollider>(1.0f);
    otherTrigger->isTrigger = true;
    auto* otherListener = other->AddComponent<EnterRecorder>();
    Step(2);
    EXPECT_TRUE(zoneListener->entered.empty());
    EXPECT_TRUE(otherListener->entered.empty());

    // Each solid collider of an entering object counts on its own.
    MoveTo({0, 0, 0});
    solid->gameObject()->AddComponent<SphereCollider>(0.5f);
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 2u);
    EXPECT_EQ(moverListener->entered.size(), 2u);
    EXPECT_TRUE(otherListener->entered.empty());
}

TEST_F(PhysicsTriggerTest, ListenersMayDestroyOrSwitchOffWhatEntered) {
    // Destroying the entering object's parent: the other side of the pair is still told in this
    // frame, and nothing more is reported once the object is gone.
    GameObject* parent = Create("parent");
    Handle<GameObject> parentHandle(parent);
    solid->transform()->SetParent(parent->transform());
    int moverEnters = 0;
    moverListener->onEnter = [&moverEnters](Collider*) { ++moverEnters; };
    zoneListener->onEnter = [](Collider* other) { Destroy(other->transform()->parent()->gameObject()); };
    MoveTo({0, 0, 0});
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 1u);
    EXPECT_EQ(moverEnters, 1);
    EXPECT_FALSE(parentHandle);
    Step(2);
    EXPECT_EQ(zoneListener->entered.size(), 1u);

    // Switching the other collider off in the listener cancels its own side of the enter.
    GameObject* next = Create("next");
    auto* nextSolid = next->AddComponent<BoxCollider>();
    auto* nextListener = next->AddComponent<EnterRecorder>();
    zoneListener->onEnter = [](Collider* other) { other->SetEnabled(false); };
    Step();
    EXPECT_EQ(zoneListener->entered.size(), 2u);
    EXPECT_FALSE(nextSolid->enabled());
    EXPECT_TRUE(nextListener->entered.empty());
}

TEST_F(PhysicsTriggerTest, OverlapFollowsTheTrueShapes) {
    enum class Body { UnitBox, Ball, LongCapsuleZ, ShortCapsuleX };
    struct Case {
        const char* name;
        Body body;
        glm::vec3 position;
        float turnY;
        bool overlaps;
    };
    // The zone is the box -1..1 on every axis.
    const std::vector<Case> cases = {
        {"box beside the face", Body::UnitBox, {1.51f, 0, 0}, 0, false},
        {"box touching the face", Body::UnitBox, {1.49f, 0, 0}, 0, true},
        // A unit box turned 45° reaches 0.707 from its centre along x.
        {"turned box near the face", Body::UnitBox, {1.75f, 0, 0}, 45, false},
        {"turned box at the face", Body::UnitBox, {1.65f, 0, 0}, 45, true},
        // A ball of radius 0.5 off the zone's corner along the diagonal: 0.3 × sqrt(3) = 0.52 away.
        {"ball off the corner", Body::Ball, {1.3f, 1.3f, 1.3f}, 0, false},
        {"ball at the corner", Body::Ball, {1.25f, 1.25f, 1.25f}, 0, true},
        // A capsule of radius 0.25 along z passing the zone's edge (x = y = 1) 0.28 away.
        {"capsule past the edge", Body::LongCapsuleZ, {1.2f, 1.2f, 0}, 0, false},
        {"capsule grazing the edge", Body::LongCapsuleZ, {1.15f, 1.15f, 0}, 0, true},
        // A capsule along x whose rounded end stops 0.05 short of the face.
        {"capsule end before the face", Body::ShortCapsuleX, {2.05f, 0, 0}, 0, false},
        {"capsule end in the face", Body::ShortCapsuleX, {1.95f, 0, 0}, 0, true},
    };
    solid->gameObject()->SetActive(false);
    for (const Case& c : cases) {
        GameObject* go = Create(c.name);
        go->transform()->SetPosition(c.position);
        go->transform()->SetEulerAngles({0, c.turnY, 0});
        switch (c.body) {
            case Body::UnitBox:
                go->AddComponent<BoxCollider>();
                break;
            case Body::Ball:
                go->AddComponent<SphereCollider>(0.5f);
                break;
            case Body::LongCapsuleZ:
                go->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.25f, 6.0f, 2);
                break;
            case Body::ShortCapsuleX:
                go->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.25f, 2.0f, 0);
                break;
        }
        size_t before = zoneListener->entered.size();
        Step();
        EXPECT_EQ(zoneListener->entered.size() > before, c.overlaps) << c.name;
        Destroy(go);
        Step();
    }
}

TEST_F(PhysicsTriggerTest, ATriggerCapsuleMeetsBoxesOfAMovingRing) {
    // A trigger capsule sweeping along z; rings of boxes pass through it as it moves.
    trigger->gameObject()->SetActive(false);
    solid->gameObject()->SetActive(false);
    GameObject* sweeper = Create("sweeper");
    auto* capsule = sweeper->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.5f, 3.0f, 2);
    capsule->isTrigger = true;
    auto* listener = sweeper->AddComponent<EnterRecorder>();
    for (int k = 0; k < 8; ++k) {
        GameObject* cube = Create("cube " + std::to_string(k));
        cube->transform()->SetPosition({0, 0, 5.0f * static_cast<float>(k + 1)});
        cube->AddComponent<BoxCollider>();
    }
    for (int frame = 0; frame < 50; ++frame) {
        sweeper->transform()->Translate({0, 0, 1.0f}, Space::World);
        Step();
    }
    ASSERT_EQ(listener->entered.size(), 8u);
    EXPECT_EQ(listener->entered.front()->gameObject()->name(), "cube 0");
    EXPECT_EQ(listener->entered.back()->gameObject()->name(), "cube 7");
}
