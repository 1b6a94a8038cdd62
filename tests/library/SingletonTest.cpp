/*
 * Checks how the two singleton bases choose, keep and give up their one instance, using small
 * component types declared here. Two types leave the base's Awake in place, while the third
 * replaces it with an empty body, so that only a call to Instance can find it. The tests create
 * objects, step the world so that destruction takes effect, and compare the instance with handles
 * and counts.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/Scenes.h"
#include "library/PersistentSingleton.h"
#include "library/Singleton.h"

using namespace library;
using namespace engine;

namespace {
struct Keeper : PersistentSingleton<Keeper> {};
struct Plain : Singleton<Plain> {};
// Registers only when Instance finds it: its creation skips the base's step.
struct Found : Singleton<Found> {
    void Awake() override {}
};
}  // namespace

class SingletonTest : public TestWorld {
protected:
    template <class T>
    size_t Count() const {
        return World::Get().FindObjectsOfType<T>().size();
    }
};

TEST_F(SingletonTest, ReloadingTheFirstSceneKeepsTheFirstManagers) {
    Scenes::Register("First", [] { GameObject::Create("Managers")->AddComponent<Keeper>(); });
    Scenes::LoadImmediately("First");
    Step();
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->persistent());

    Scenes::Reload();
    Step(3);
    EXPECT_EQ(Keeper::Instance(), first);
    // The reloaded copy destroyed itself; its end left the registration in place.
    EXPECT_EQ(Count<Keeper>(), 1u);
}

TEST_F(SingletonTest, TheRootOfAPersistentManagerSurvivesLoads) {
    Scenes::Register("Other", [] {});
    // A handle tests false once its object is destroyed, so it can still be asked after the load,
    // when a raw pointer might dangle.
    Handle<GameObject> root(Create("Root"));
    // The manager sits on a child, so the whole chain up to the root has to outlive the load.
    Keeper* keeper = Create("Child", root->transform())->AddComponent<Keeper>();
    Scenes::LoadImmediately("Other");
    EXPECT_TRUE(root);
    EXPECT_EQ(Keeper::Instance(), keeper);
}

TEST_F(SingletonTest, InstanceWithoutAnyComponentIsNoneAndCreatesNothing) {
    size_t objects = World::Get().objectCount();
    EXPECT_EQ(Plain::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(World::Get().objectCount(), objects);
}

TEST_F(SingletonTest, ASecondComponentDestroysItsWholeObject) {
    Plain* first = Create("A")->AddComponent<Plain>();
    Handle<GameObject> second(Create("B"));
    second->AddComponent<Plain>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Plain::Instance(), first);
}

TEST_F(SingletonTest, InstanceSearchesTheLoadedComponentsInOrder) {
    Found* a = Create("A")->AddComponent<Found>();
    Handle<GameObject> b(Create("B"));
    b->AddComponent<Found>();
    // Neither component registered itself, so this first call searches, takes the one created
    // first, and b's object is gone a frame later.
    EXPECT_EQ(Found::Instance(), a);
    Step();
    EXPECT_FALSE(b);
    EXPECT_EQ(Found::Instance(), a);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedInstanceIsNoneAndDoesNotSearch) {
    Found* a = Create("A")->AddComponent<Found>();
    ASSERT_EQ(Found::Instance(), a);
    Destroy(a->gameObject());
    Step();
    Handle<Found> late(Create("Late")->AddComponent<Found>());
    EXPECT_EQ(Found::Instance(), nullptr);
    EXPECT_TRUE(late);
}

TEST_F(SingletonTest, AClearedWorldStartsAFreshRegistration) {
    Create("A")->AddComponent<Found>();
    ASSERT_NE(Found::Instance(), nullptr);
    // Unlike destroying the instance, clearing the world lets the next lookup search again.
    World::Get().Clear();
    Found* next = Create("B")->AddComponent<Found>();
    EXPECT_EQ(Found::Instance(), next);
}
