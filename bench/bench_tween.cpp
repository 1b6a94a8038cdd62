#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Ten thousand float values, each with its own target object, as a scene full of tweens has.
struct Scene {
    Scene() : values(kTweens, 0.0f) {
        targets.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) targets.push_back(std::make_unique<engine::Object>("target"));
    }
    ~Scene() { engine::Tweens::KillAll(); }

    engine::Tween Start(int i, float duration) {
        float* v = &values[static_cast<size_t>(i)];
        return engine::Tweens::To(
            targets[static_cast<size_t>(i)].get(), [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration);
    }
    // A one-frame tween that, on completing, replaces itself with another.
    void StartChurning(int i) {
        Start(i, kFrame).OnComplete([this, i] { StartChurning(i); });
    }

    std::vector<float> values;
    std::vector<std::unique_ptr<engine::Object>> targets;
};

// One frame of tweens; returns the allocations it made.
long long Frame() {
    long long before = AllocationCount();
    engine::Tweens::Update(kFrame, kFrame);
    return AllocationCount() - before;
}

void ReportFrames(benchmark::State& state, long long allocations) {
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["pool_slots"] = static_cast<double>(engine::TweenManager::Get().poolSize());
}

void BM_UpdateRunningFloatTweens(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kTweens; ++i) scene.Start(i, 1e6f).SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Update(kFrame, kFrame);
    long long allocations = 0;
    for (auto _ : state) {
        allocations += Frame();
        benchmark::DoNotOptimize(scene.values.data());
    }
    ReportFrames(state, allocations);
}
BENCHMARK(BM_UpdateRunningFloatTweens)->Unit(benchmark::kMicrosecond);

// 30 % of the tweens complete every frame and are replaced from their completion callbacks.
void BM_UpdateWithThirtyPercentReplacedPerFrame(benchmark::State& state) {
    Scene scene;
    constexpr int kChurning = kTweens * 3 / 10;
    for (int i = 0; i < kChurning; ++i) scene.StartChurning(i);
    for (int i = kChurning; i < kTweens; ++i) scene.Start(i, 1e6f);
    // Warm-up: the pool grows once, to hold the finished slots of one frame beside the new ones.
    for (int i = 0; i < 3; ++i) engine::Tweens::Update(kFrame, kFrame);
    long rssBefore = MaxRssKb();
    long long allocations = 0;
    for (auto _ : state) {
        allocations += Frame();
        benchmark::DoNotOptimize(scene.values.data());
    }
    ReportFrames(state, allocations);
    state.counters["maxrss_kb_before"] = static_cast<double>(rssBefore);
    state.counters["maxrss_kb_after"] = static_cast<double>(MaxRssKb());
    state.counters["active"] = static_cast<double>(engine::Tweens::activeCount());
}
BENCHMARK(BM_UpdateWithThirtyPercentReplacedPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(10000);
}  // namespace

BENCHMARK_MAIN();
