// Cost of one simulated frame of the run at speed 100: the full tube of rings, points, the
// combo meter, tweens and the bot that plays, all through the real frame loop (no rendering).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "app/TunnelScene.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/Input.h"

using namespace core;

namespace {
using namespace engine;

constexpr float kSpeed = 100.0f;

struct Run {
    std::shared_ptr<app::Autoplay> bot;
    GameManager* session = nullptr;
    Player* player = nullptr;
    int lostAt = -1;

    Run() {
        Log::SetEcho(false);
        World::Get().Clear();
        Time::Reset();
        base::Utils::SetSeed(7);
        app::RegisterTunnelScene();
        Scenes::LoadImmediately("Tunnel");
        bot = std::make_shared<app::Autoplay>();
        Input::AddSource(bot);
        // Intro, start and the whole first layout of the tube, with the speed held at 100 from
        // the first frame so that every ring has the length of that speed.
        for (int i = 0; i < 60 * 60; ++i) {
            Frame();
            HoldSpeed();
            if (!player) player = World::Get().FindObjectOfType<Player>();
            if (player && player->isStarted && player->isGameOver && lostAt < 0) lostAt = i;
        }
    }
    ~Run() {
        Input::RemoveSource(bot.get());
        World::Get().Clear();
    }
    void HoldSpeed() {
        if (!session) session = World::Get().FindObjectOfType<GameManager>();
        if (session && session->pointSpeed() != kSpeed) session->SetPointSpeed(kSpeed);
    }
    static void Frame() { World::Get().Frame(1.0 / 60.0); }
};

void BM_RunFrameAtSpeed100(benchmark::State& state) {
    Run run;
    long long frames = 0;
    long long allocations = 0;
    long long framesWithAllocations = 0;
    for (auto _ : state) {
        run.HoldSpeed();
        long long before = AllocationCount();
        Run::Frame();
        long long made = AllocationCount() - before;
        allocations += made;
        framesWithAllocations += made > 0 ? 1 : 0;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames_allocating_pct"] =
        100.0 * static_cast<double>(framesWithAllocations) / static_cast<double>(frames);
    state.counters["still_running"] = run.player && !run.player->isGameOver ? 1 : 0;
    state.counters["lost_during_warmup_at_frame"] = run.lostAt;
    state.counters["objects"] = static_cast<double>(World::Get().objectCount());
}
BENCHMARK(BM_RunFrameAtSpeed100)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
