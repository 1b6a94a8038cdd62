// The song list with a large library: adding 1,000 entries with covers (main-thread time, the
// covers decoded on workers and handed over at frame starts) and one scrolling frame of that
// list (the frame's steps plus collecting the UI's draw list, as a window draws it). With a
// display (xvfb-run, Mesa's software GL) the scrolling frame is also measured drawn and shown
// in a 540 × 960 window.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/Transform.h"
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
#include "libraryui/SongListLayout.h"

using namespace library;
using namespace libraryui;

namespace {
using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 1000;
constexpr int kCoverFiles = 50;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Processor time of the calling thread.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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

// One keystroke in the search field of a list of n songs, as the player pays for it: all the
// main thread's processor time from the keystroke until the list shows its result (the search
// itself runs on a worker for a long list), over the frames in between, less what those frames
// cost without a keystroke (the median idle frame, measured first). Processor time, not the
// clock's: on a busy machine the clock also counts the time the thread waits for a core.
// keystroke_ms is the mean, worst_ms the slowest keystroke, wall_ms the clock's mean for the
// same span, frames_to_result the mean count of frames until the result shows. The
// queries are typed and erased a character at a time, through states that show every song, a
// tenth of them, a few and none. The goal: at most 5 ms at 50,000 songs, whatever the matches.
void BM_SearchKeystroke(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::shared_ptr<Blackboard> board;
    LibraryScreen screen = FreshScreen(board);
    std::vector<Metadata> records = Library(count);
    for (Metadata& m : records) m.CoverPath.reset();
    board->Metadatas = records;
    board->Loaded.Raise();
    World::Get().Frame(1.0 / 60.0);
    World::Get().Frame(1.0 / 60.0);
    auto frame = [] {
        // The time between frames is the workers' (a shown frame waits for the display).
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        double start = ThreadSeconds();
        World::Get().Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(UiMeshes::Collect());
        return ThreadSeconds() - start;
    };
    std::vector<double> idle;
    for (int i = 0; i < 31; ++i) idle.push_back(frame());
    std::nth_element(idle.begin(), idle.begin() + 15, idle.end());
    const double idleFrame = idle[15];
    const std::string word = "track 12 rather";
    std::vector<std::string> queries;
    for (size_t n = 0; n <= word.size(); ++n) queries.push_back(word.substr(0, n));
    for (size_t n = word.size(); n-- > 1;) queries.push_back(word.substr(0, n));
    size_t next = 0, frames = 0, most = 0, least = static_cast<size_t>(-1);
    double worst = 0.0, total = 0.0, wall = 0.0;
    for (auto _ : state) {
        auto clock = Clock::now();
        double start = ThreadSeconds();
        screen.screen->SetQuery(queries[next]);
        double took = ThreadSeconds() - start;
        // The frames until the result is shown: the one that takes it in places the rows.
        size_t n = 0;
        do {
            took += frame() - idleFrame;
            ++n;
        } while (screen.screen->searching());
        took = std::max(took, 0.0);
        wall += Seconds(clock);
        frames += n;
        worst = std::max(worst, took);
        total += took;
        state.SetIterationTime(took);
        most = std::max(most, screen.screen->shownCount());
        least = std::min(least, screen.screen->shownCount());
        next = (next + 1) % queries.size();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["keystroke_ms"] = total / runs * 1000.0;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["wall_ms"] = wall / runs * 1000.0;
    state.counters["idle_frame_ms"] = idleFrame * 1000.0;
    state.counters["frames_to_result"] = static_cast<double>(frames) / runs;
    state.counters["most_matches"] = static_cast<double>(most);
    state.counters["fewest_matches"] = static_cast<double>(least);
    board->Clear();
    World::Get().Clear();
}
BENCHMARK(BM_SearchKeystroke)->Arg(1000)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Resident memory the process gains with a list of n songs with covers over the empty screen:
// the covers near the view loaded (as the screen keeps them), and for comparison every cover
// loaded at once (as a list that keeps all covers would). Figures in MB; listed_heap_mb is what
// the allocator hands out for the listed songs (entries, order and search). Run it alone
// (--benchmark_filter=BM_ListResidentMemory): an earlier benchmark's freed memory is reused.
double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator hands out now (what the objects take, without the heap's free space).
double HeapMb() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void SettleCovers() {
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        World::Get().Frame(1.0 / 60.0);
    } while (CoverLoader::pending() > 0);
    World::Get().Frame(1.0 / 60.0);
}

void BM_ListResidentMemory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CoverFiles();
    std::vector<Metadata> records = Library(count);
    double empty = 0.0, listed = 0.0, near = 0.0, all = 0.0, heap = 0.0;
    size_t held = 0;
    for (auto _ : state) {
        std::shared_ptr<Blackboard> board;
        LibraryScreen screen = FreshScreen(board);
        // The library's records are the library state's, there before the list shows them.
        board->Metadatas = records;
        SettleCovers();
        empty = ResidentMb();
        const double heapEmpty = HeapMb();
        board->Loaded.Raise();
        SettleCovers();
        listed = ResidentMb();
        heap = HeapMb() - heapEmpty;
        // Down the whole list and back to the top, as a player scrolling through it.
        for (float at : {0.75f, 0.5f, 0.25f, 0.0f, 1.0f}) {
            screen.scroll->SetVerticalNormalizedPosition(at);
            SettleCovers();
        }
        near = ResidentMb();
        held = screen.screen->coversHeld();
        for (const auto& song : screen.screen->songs()) song->RequestCover();
        SettleCovers();
        all = ResidentMb();
        state.SetIterationTime(1.0);
        board->Clear();
        World::Get().Clear();
    }
    state.counters["empty_mb"] = empty;
    state.counters["listed_mb"] = listed - empty;
    state.counters["listed_heap_mb"] = heap;
    state.counters["scrolled_mb"] = near - empty;
    state.counters["all_covers_mb"] = all - empty;
    state.counters["covers_held"] = static_cast<double>(held);
}
BENCHMARK(BM_ListResidentMemory)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
