// Cost of the runtime's frame: the documented frame steps over many active components
// that do no work of their own.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {
using namespace engine;

class Idle : public Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_EmptyFrame(benchmark::State& state) {
    Log::SetEcho(false);
    World& world = World::Get();
    world.Clear();
    Time::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["components"] = count;
    world.Clear();
}
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same components under a parent that is toggled each frame: activation and deactivation
// of a 100-object subtree on top of the frame.
void BM_FrameWithSubtreeToggle(benchmark::State& state) {
    Log::SetEcho(false);
    World& world = World::Get();
    world.Clear();
    Time::Reset();
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    auto* parent = GameObject::Create("parent");
    for (int i = 0; i < 100; ++i) GameObject::Create("child", parent->transform())->AddComponent<Idle>();
    world.Frame(1.0 / 60.0);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        parent->SetActive(on);
        world.Frame(1.0 / 60.0);
    }
    world.Clear();
}
BENCHMARK(BM_FrameWithSubtreeToggle)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
