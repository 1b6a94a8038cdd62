// Frames per second of the windowed renderer (scene walk, instanced GL draws, buffer swap) with
// vsync and frame pacing off, and the draw calls each frame makes. Needs a display: run it
// through bench/bench_render.sh, which provides a virtual one with Mesa's software GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/DemoScene.h"
#include "app/RenderCheckScene.h"
#include "app/TunnelScene.h"
#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/input/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {
using namespace engine;

// One window for every benchmark of the run, as in the game.
sdl::SdlPlatform* Window(std::string& error) {
    static std::string failure;
    static std::unique_ptr<sdl::SdlPlatform> platform = [] {
        sdl::SdlPlatform::Config config;
        config.window.width = 1280;
        config.window.height = 720;
        config.window.vsync = false;
        config.pace = false;
        // KESTRUNE_GL=es measures the OpenGL ES profile.
        const char* gl = std::getenv("KESTRUNE_GL");
        config.window.profile = sdl::ParseGlProfile(gl ? gl : "core").value_or(sdl::GlProfile::Core);
        return sdl::SdlPlatform::Create(config, failure);
    }();
    error = failure;
    return platform.get();
}

void BM_WindowedFrame(benchmark::State& state, const std::string& scene) {
    Log::SetEcho(false);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run bench/bench_render.sh (Xvfb with Mesa's software GL)");
        return;
    }
    std::string error;
    sdl::SdlPlatform* platform = Window(error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    World& world = World::Get();
    world.Clear();
    Time::Reset();
    if (!Scenes::LoadImmediately(scene)) {
        state.SkipWithError(("unknown scene " + scene).c_str());
        return;
    }
    // The run is measured as it plays: the bot steers, and ten seconds pass first so the intro
    // is over and the whole tube is laid out. Uploads and shader warm-up stay out of it too.
    std::shared_ptr<app::Autoplay> bot;
    int warmup = 10;
    if (scene == "Tunnel") {
        bot = std::make_shared<app::Autoplay>();
        Input::AddSource(bot);
        warmup = 600;
    }
    for (int i = 0; i < warmup; ++i) {
        platform->Poll();
        world.Frame(1.0 / 60.0);
        platform->Present();
    }
    double draws = 0;
    double instances = 0;
    double triangles = 0;
    for (auto _ : state) {
        platform->Poll();
        world.Frame(1.0 / 60.0);
        platform->Present();
        draws += platform->lastFrame().drawCalls;
        instances += static_cast<double>(platform->lastFrame().instances);
        triangles += static_cast<double>(platform->lastFrame().triangles);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = draws / n;
    state.counters["instances_per_frame"] = instances / n;
    state.counters["triangles_per_frame"] = triangles / n;
    if (bot) Input::RemoveSource(bot.get());
    world.Clear();
}

// Scenes to measure: KESTRUNE_BENCH_SCENES (comma-separated), else the render check's tube.
// "Demo" has no camera: its figure is the cost of clearing and showing a frame.
int RegisterScenes() {
    app::RegisterDemoScene();
    app::RegisterTunnelScene();
    app::RegisterRenderCheckScene();
    const char* list = std::getenv("KESTRUNE_BENCH_SCENES");
    std::stringstream names(list && *list ? list : "RenderCheck,Tunnel");
    for (std::string scene; std::getline(names, scene, ',');) {
        benchmark::RegisterBenchmark(("BM_WindowedFrame/" + scene + "/1280x720").c_str(), BM_WindowedFrame, scene)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
    }
    return 0;
}
const int registered = RegisterScenes();
}  // namespace

BENCHMARK_MAIN();
