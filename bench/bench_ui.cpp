// CPU cost of the run's interface per frame: the HUD taking a point, a speed change and its
// pop-up every few frames while the start menu flips in and out, with the pointer routing,
// layout, tweens and the draw list the window would draw.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/TunnelMenus.h"
#include "audio/ComboMeterBuilder.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

using namespace base;

namespace {
using namespace engine;

void BM_UiFrameHudAndAnimatingMenu(benchmark::State& state) {
    Log::SetEcho(false);
    World& world = World::Get();
    world.Clear();
    Time::Reset();
    app::BuildTunnelMenus();
    auto* meter = GameObject::Create("ComboMeter", nullptr, false);
    audio::BuildComboMeter(*meter);
    meter->SetActive(true);
    world.Frame(1.0 / 60.0);
    // The intro's end shows the start menu, which is how the benchmark finds its group.
    EventManager::DOAnimIntroEvent(AnimIntro::end);
    std::vector<Handle<CanvasGroup>> startMenu;
    for (CanvasGroup* g : world.FindObjectsOfType<CanvasGroup>())
        if (g->gameObject()->name() == "StartMenu") startMenu.emplace_back(g);
    if (startMenu.empty()) {
        state.SkipWithError("the start menu was not found");
        return;
    }
    EventManager::DOPlayerStartEvent();

    long long frame = 0;
    std::int32_t points = 0;
    size_t draws = 0;
    for (auto _ : state) {
        // A menu always in motion: a one-second flip in, then one out.
        if (frame % 60 == 0) {
            const bool in = (frame / 60) % 2 == 0;
            base::Utils::ActivateCanavsGroup(startMenu, in ? 0.0f : 1.0f, in ? 1.0f : 0.0f, 1.0f);
        }
        if (frame % 10 == 0) {
            EventManager::DOSetPoint(++points);
            EventManager::DOSetSpeed(static_cast<float>(points) * 0.7f);
            EventManager::DOSetAddSpeed(AddSpeed(1.3f, -1));
        }
        world.Frame(1.0 / 60.0);
        auto list = UiMeshes::Collect();
        draws = list.size();
        benchmark::DoNotOptimize(list.data());
        ++frame;
    }
    state.counters["draws"] = static_cast<double>(draws);
    world.Clear();
}
BENCHMARK(BM_UiFrameHudAndAnimatingMenu)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
