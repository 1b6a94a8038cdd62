// The song list with a large library: adding 1,000 entries with covers (main-thread time, the
// covers decoded on workers and handed over at frame starts) and one scrolling frame of that
// list (the frame's steps plus collecting the UI's draw list, as a window draws it). With a
// display (xvfb-run, Mesa's software GL) the scrolling frame is also measured drawn and shown
// in a 540 × 960 window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayoutTrace.h"
#include "library/Blackboard.h"
#include "libraryui/CoverLoader.h"
#include "libraryui/LibraryScreenLayout.h"
#include "libraryui/SelectMusicUIManager.h"

namespace {
using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 1000;
constexpr int kCoverFiles = 50;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Fifty different 400 × 400 PNG covers (a typical embedded picture), shared round-robin.
const std::vector<std::string>& CoverFiles() {
    static std::vector<std::string> files = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrune-bench-covers";
        std::filesystem::create_directories(dir);
        std::vector<std::string> out;
        for (int i = 0; i < kCoverFiles; ++i) {
            std::vector<std::uint8_t> px;
            px.reserve(400 * 400 * 4);
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 400; ++x)
                    px.insert(px.end(), {static_cast<std::uint8_t>(x + i * 5), static_cast<std::uint8_t>(y),
                                         static_cast<std::uint8_t>(i * 5), 255});
            std::string path = (dir / ("cover" + std::to_string(i) + ".jpeg")).string();
            WritePng(path, 400, 400, px);
            out.push_back(path);
        }
        return out;
    }();
    return files;
}

std::vector<Metadata> Library(int count = kEntries) {
    std::vector<Metadata> records;
    for (int i = 0; i < count; ++i) {
        Metadata m;
        m.SongName = "Track " + std::to_string(i) + " - A Rather Long Song Title.mp3";
        m.SongPath = "/music/artist " + std::to_string(i / 12) + "/" + *m.SongName;
        m.Album = "Album " + std::to_string(i / 12);
        m.CoverPath = CoverFiles()[static_cast<size_t>(i % kCoverFiles)];
        records.push_back(std::move(m));
    }
    return records;
}

// A fresh world showing the empty screen (loading panel open).
LibraryScreen FreshScreen(std::shared_ptr<Blackboard>& board) {
    Log::SetEcho(false);
    World::Get().Clear();
    Time::Reset();
    board = Blackboard::GetInstance();
    board->Clear();
    LibraryScreen screen = LibraryScreenLayout::Build();
    World::Get().Frame(1.0 / 60.0);
    return screen;
}

// Main-thread time to show 1,000 records with covers: the Loaded handler that adds them, then
// every frame until the last cover is in its texture (waits for the workers between frames
// are not counted).
void BM_Add1000EntriesWithCovers(benchmark::State& state) {
    CoverFiles();
    std::vector<Metadata> records = Library();
    double lastAdd = 0.0;
    long long lastFrames = 0;
    for (auto _ : state) {
        std::shared_ptr<Blackboard> board;
        LibraryScreen screen = FreshScreen(board);
        board->Metadatas = records;
        auto start = Clock::now();
        board->Loaded.Raise();
        double add = Seconds(start);
        double main = add;
        long long frames = 0;
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            auto frameStart = Clock::now();
            World::Get().Frame(1.0 / 60.0);
            benchmark::DoNotOptimize(UiMeshes::Collect());
            main += Seconds(frameStart);
            ++frames;
        } while (CoverLoader::pending() > 0);
        if (screen.screen->songs().size() != static_cast<size_t>(kEntries)) state.SkipWithError("entries missing");
        state.SetIterationTime(main);
        lastAdd = add;
        lastFrames = frames;
        board->Clear();
        World::Get().Clear();
    }
    state.counters["add_ms"] = lastAdd * 1000.0;
    state.counters["frames"] = static_cast<double>(lastFrames);
}
BENCHMARK(BM_Add1000EntriesWithCovers)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The 1,000-entry list with every cover in place.
LibraryScreen FullList(std::shared_ptr<Blackboard>& board, sdl::SdlPlatform* window, int count = kEntries) {
    LibraryScreen screen = FreshScreen(board);
    board->Metadatas = Library(count);
    board->Loaded.Raise();
    while (CoverLoader::pending() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        World::Get().Frame(1.0 / 60.0);
    }
    World::Get().Frame(1.0 / 60.0);
    if (window) window->Present();
    return screen;
}

// Down the list and back up, a wheel step per frame.
void ScrollStep(const LibraryScreen& screen, float& direction) {
    if (screen.scroll->verticalNormalizedPosition() <= 0.0f) direction = 1.0f;
    if (screen.scroll->verticalNormalizedPosition() >= 1.0f) direction = -1.0f;
    PointerInput::Wheel(direction);
}

// One frame of the 1,000-entry list scrolling by a wheel step: input, layout, the scroll view
// and the draw list.
void BM_ScrollFrame1000Entries(benchmark::State& state) {
    std::shared_ptr<Blackboard> board;
    LibraryScreen screen = FullList(board, nullptr);
    float direction = -1.0f;
    size_t draws = 0;
    for (auto _ : state) {
        ScrollStep(screen, direction);
        World::Get().Frame(1.0 / 60.0);
        auto list = UiMeshes::Collect();
        draws = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["draws"] = static_cast<double>(draws);
    board->Clear();
    World::Get().Clear();
}
BENCHMARK(BM_ScrollFrame1000Entries)->Unit(benchmark::kMicrosecond);

// The layout of the 1,000-entry list as the trace records it each frame while scrolling (every
// frame differs): what a traced run adds to a frame.
void BM_LayoutTraceOf1000Entries(benchmark::State& state) {
    std::shared_ptr<Blackboard> board;
    LibraryScreen screen = FullList(board, nullptr);
    float direction = -1.0f;
    size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScrollStep(screen, direction);
        World::Get().Frame(1.0 / 60.0);
        state.ResumeTiming();
        auto layout = UiLayoutTrace::Current();
        elements = layout.elements.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["elements"] = static_cast<double>(elements);
    board->Clear();
    World::Get().Clear();
}
BENCHMARK(BM_LayoutTraceOf1000Entries)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the GL backend and shown in a 540 × 960 window (vsync and pacing off);
// the list of one song is the reference: the cost of drawing and showing the screen itself.
void BM_ScrollFrameWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1");
        return;
    }
    sdl::SdlPlatform::Config config;
    config.window.width = 540;
    config.window.height = 960;
    config.window.vsync = false;
    config.pace = false;
    std::string error;
    std::unique_ptr<sdl::SdlPlatform> window = sdl::SdlPlatform::Create(config, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::shared_ptr<Blackboard> board;
    LibraryScreen screen = FullList(board, window.get(), static_cast<int>(state.range(0)));
    float direction = -1.0f;
    // Text textures and cover uploads of a first pass down the list stay out of the figure.
    for (int i = 0; i < 400; ++i) {
        ScrollStep(screen, direction);
        window->Poll();
        World::Get().Frame(1.0 / 60.0);
        window->Present();
    }
    for (auto _ : state) {
        ScrollStep(screen, direction);
        window->Poll();
        World::Get().Frame(1.0 / 60.0);
        window->Present();
    }
    state.counters["draw_calls"] = window->lastFrame().drawCalls;
    board->Clear();
    World::Get().Clear();
}
BENCHMARK(BM_ScrollFrameWindowed)->Arg(1)->Arg(kEntries)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);
}  // namespace

BENCHMARK_MAIN();
