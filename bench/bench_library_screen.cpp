// The song list with a large library: adding 1,000 entries with covers (main-thread time, the
// covers decoded on workers and handed over at frame starts) and one scrolling frame of that
// list (the frame's steps plus collecting the UI's draw list, as a window draws it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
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

std::vector<Metadata> Library() {
    std::vector<Metadata> records;
    for (int i = 0; i < kEntries; ++i) {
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

// One frame of the 1,000-entry list scrolling by a wheel step: input, layout, the scroll view
// and the draw list.
void BM_ScrollFrame1000Entries(benchmark::State& state) {
    std::shared_ptr<Blackboard> board;
    LibraryScreen screen = FreshScreen(board);
    board->Metadatas = Library();
    board->Loaded.Raise();
    while (CoverLoader::pending() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        World::Get().Frame(1.0 / 60.0);
    }
    World::Get().Frame(1.0 / 60.0);
    float direction = -1.0f;
    size_t draws = 0;
    for (auto _ : state) {
        // Down the list and back up, a step per frame.
        if (screen.scroll->verticalNormalizedPosition() <= 0.0f) direction = 1.0f;
        if (screen.scroll->verticalNormalizedPosition() >= 1.0f) direction = -1.0f;
        PointerInput::Wheel(direction);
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
}  // namespace

BENCHMARK_MAIN();
