#include <atomic>
#include <chrono>
#include <thread>

#include "TestWorld.h"
#include "engine/Tasks.h"
#include "engine/World.h"

using namespace engine;

namespace {
class Marker : public Component {};
}  // namespace

// Remembered lookups follow every change of the set: new components, activation, destruction.
TEST_F(TestWorld, FindObjectsOfTypeFollowsAddsActivationAndDestruction) {
    World& world = World::Get();
    GameObject* a = Create("a");
    a->AddComponent<Marker>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    GameObject* b = Create("b");
    auto* bm = b->AddComponent<Marker>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>(), (std::vector<Marker*>{a->GetComponent<Marker>(), bm}));
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(), std::vector<Marker*>{bm});
    a->SetActive(true);
    Destroy(bm);
    Step();
    EXPECT_EQ(world.FindObjectsOfType<Marker>(), std::vector<Marker*>{a->GetComponent<Marker>()});
    Destroy(a);
    Step();
    EXPECT_TRUE(world.FindObjectsOfType<Marker>().empty());
}

// With the per-frame wait, a task started in one frame has landed, continuation included, when
// the next frame's steps run, however long it takes.
TEST_F(TestWorld, WaitEachFrameLandsEveryTaskInTheNextFrame) {
    TaskPool::SetWaitEachFrame(true);
    std::atomic<bool> ran{false};
    bool continued = false;
    RunTask([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ran = true;
    }).Then([&](const Task<void>&) { continued = true; });
    Step();
    TaskPool::SetWaitEachFrame(false);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(continued);
}
