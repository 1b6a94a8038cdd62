// The large music folder of the end-to-end tests (10,000 songs in 2,000 folders, names in many
// scripts, at the length limit and in deep paths), and one of 50,000 songs for the peak memory of
// its first refresh: the real binary's first refresh of it
// (`kestrune library scan` with an empty data folder) and its second launch (the saved library),
// and the game's first scene doing the same refresh at one record per frame, then the song
// screen over its 10,000 records: listing them (main-thread time until the last
// cover is in its texture) and one scrolling frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "MusicTree.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
#include "library/Blackboard.h"
#include "library/MetadataDAL.h"
#include "libraryui/CoverLoader.h"
#include "libraryui/LibraryScreenLayout.h"
#include "libraryui/SelectMusicUIManager.h"

using namespace library;
using namespace libraryui;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The tree, made once in a temporary folder removed at exit.
struct LargeTree {
    fs::path root = fs::temp_directory_path() / ("kestrune-bench-large-" + std::to_string(::getpid()));
    fs::path music = root / "music";
    MusicTree tree;
    static LargeTree& Get() {
        static LargeTree t;
        return t;
    }
    LargeTree() {
        fs::remove_all(root);
        tree = MakeMusicTree(music, root / "clips");
    }
    ~LargeTree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// One `kestrune library scan` over the tree into `data`: the process's wall-clock seconds, and
// the refresh's own seconds and record count from its summary line; negative seconds on failure.
struct ScanRun {
    double wall = -1.0, refresh = -1.0;
    long long records = 0;
};
ScanRun Scan(const fs::path& data) {
    const std::string command = std::string("'") + KESTRUNE_BIN + "' library scan --permission granted --music-dir '" +
                                LargeTree::Get().music.string() + "' --data-dir '" + data.string() + "' 2>/dev/null";
    ScanRun run;
    auto start = Clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[1 << 16];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    if (::pclose(pipe) != 0) return run;
    run.wall = Since(start);
    size_t last = out.rfind('\n', out.size() - 2);
    nlohmann::json summary = nlohmann::json::parse(out.substr(last == std::string::npos ? 0 : last + 1));
    run.refresh = summary["seconds"].get<double>();
    run.records = summary["records"].get<long long>();
    return run;
}

// Times one launch per iteration; `fresh` empties the data folder before each (a first launch),
// otherwise a first launch is made once and every timed one loads its library file.
void TimeLaunches(benchmark::State& state, bool fresh) {
    const fs::path data = LargeTree::Get().root / "data";
    fs::remove_all(data);
    if (!fresh && Scan(data).wall < 0) return state.SkipWithError("the first scan failed");
    ScanRun run;
    double refresh = 0.0;
    for (auto _ : state) {
        if (fresh) fs::remove_all(data);
        run = Scan(data);
        if (run.wall < 0) return state.SkipWithError("the scan failed");
        refresh += run.refresh;
        state.SetIterationTime(run.wall);
    }
    state.counters["records"] = static_cast<double>(run.records);
    state.counters["refresh_s"] = refresh / static_cast<double>(state.iterations());
}

// The first launch: an empty data folder each time (no library file, no thumbnails).
void BM_FirstLaunchScan10000(benchmark::State& state) {
    TimeLaunches(state, true);
}
BENCHMARK(BM_FirstLaunchScan10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The second launch: the library file of a first one is loaded (every song's file checked).
void BM_SecondLaunchLoad10000(benchmark::State& state) {
    TimeLaunches(state, false);
}
BENCHMARK(BM_SecondLaunchLoad10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The first launch as the player sees it: the game's first scene refreshing the library with an
// empty data folder, one record per frame. Reported in frames until the list is shown and the
// seconds those frames take at 60 frames a second (the time set as the iteration's).
void BM_FirstLaunchOnScreen10000(benchmark::State& state) {
    LargeTree& t = LargeTree::Get();
    const fs::path data = t.root / "screen-data", trace = t.root / "screen.jsonl";
    long long frames = -1;
    for (auto _ : state) {
        fs::remove_all(data);
        const std::string command = std::string("'") + KESTRUNE_BIN + "' --headless --frames " +
                                    std::to_string(t.tree.songs.size() + t.tree.unreadable.size() + 1000) +
                                    " --permission granted --music-dir '" + t.music.string() + "' --data-dir '" +
                                    data.string() + "' --trace '" + trace.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return state.SkipWithError("the run failed");
        std::ifstream in(trace);
        frames = -1;
        for (std::string line; frames < 0 && std::getline(in, line);) {
            nlohmann::json r = nlohmann::json::parse(line);
            if (r["kind"] == "library" && r["name"] == "shown") frames = r["frame"].get<long long>();
        }
        if (frames < 0) return state.SkipWithError("the list was never shown");
        state.SetIterationTime(static_cast<double>(frames) / 60.0);
    }
    state.counters["frames_to_list"] = static_cast<double>(frames);
}
BENCHMARK(BM_FirstLaunchOnScreen10000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The first refresh of 50,000 songs (10,000 folders of five, the same names, depths and path
// lengths as above) by the real binary with an empty data folder: its peak resident memory, as
// the kernel counts it for the child (what /usr/bin/time -v reports), and its seconds. The goal:
// 200 MB at most.
void BM_FirstLaunchScan50000PeakMemory(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("kestrune-bench-50000-" + std::to_string(::getpid()));
    fs::remove_all(root);
    MusicTreeShape shape;
    shape.folders = 10000;
    MusicTree tree = MakeMusicTree(root / "music", root / "clips", shape);
    const std::string music = (root / "music").string(), data = (root / "data").string();
    double peakMb = 0.0, seconds = 0.0;
    for (auto _ : state) {
        fs::remove_all(data);
        auto start = Clock::now();
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::execl(KESTRUNE_BIN, KESTRUNE_BIN, "library", "scan", "--permission", "granted", "--music-dir",
                    music.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the scan failed");
            break;
        }
        seconds = Since(start);
        // ru_maxrss is in kilobytes.
        peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);
        state.SetIterationTime(seconds);
    }
    state.counters["songs"] = static_cast<double>(tree.songs.size());
    state.counters["peak_MB"] = peakMb;
    state.counters["seconds"] = seconds;
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_FirstLaunchScan50000PeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The tree's records as the scan saved them.
const std::vector<Metadata>& Records() {
    static std::vector<Metadata> records = [] {
        LargeTree& t = LargeTree::Get();
        if (!fs::exists(t.root / "data" / "DeviceLibrary.json")) Scan(t.root / "data");
        std::string text;
        engine::ReadFile((t.root / "data" / "DeviceLibrary.json").string(), text);
        return MetadataDAL::FromJson(text);
    }();
    return records;
}

// A clean world with the song screen, its loading panel open, the library not yet loaded.
LibraryScreen EmptyScreen() {
    engine::Log::SetEcho(false);
    engine::World::Get().Clear();
    engine::Time::Reset();
    Blackboard::GetInstance()->Clear();
    LibraryScreen screen = LibraryScreenLayout::Build();
    engine::World::Get().Frame(1.0 / 60.0);
    return screen;
}

// Frames until the covers are in their textures; main-thread seconds (the waits between frames,
// while the workers decode, are not counted).
double FramesUntilCoversIn() {
    double main = 0.0;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        auto start = Clock::now();
        engine::World::Get().Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(engine::UiMeshes::Collect());
        main += Since(start);
    } while (CoverLoader::pending() > 0);
    return main;
}

void BM_ShowList10000Entries(benchmark::State& state) {
    const std::vector<Metadata>& records = Records();
    if (records.size() != LargeTree::Get().tree.songs.size()) return state.SkipWithError("the library is incomplete");
    double loaded = 0.0;
    for (auto _ : state) {
        LibraryScreen screen = EmptyScreen();
        std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
        board->Metadatas = records;
        auto start = Clock::now();
        board->Loaded.Raise();
        loaded = Since(start);
        double main = loaded + FramesUntilCoversIn();
        if (screen.screen->songs().size() != records.size()) state.SkipWithError("entries missing");
        state.SetIterationTime(main);
        board->Clear();
        engine::World::Get().Clear();
    }
    state.counters["loaded_handler_ms"] = loaded * 1000.0;
}
BENCHMARK(BM_ShowList10000Entries)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A wheel step per frame down the list and back: input, layout, scroll view and draw list; with
// the first 1,000 to 10,000 records, to show how the frame grows with the list.
void BM_ScrollFrame(benchmark::State& state) {
    LibraryScreen screen = EmptyScreen();
    std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
    const std::vector<Metadata>& all = Records();
    board->Metadatas =
        std::vector<Metadata>(all.begin(), all.begin() + std::min<long>(state.range(0), static_cast<long>(all.size())));
    board->Loaded.Raise();
    FramesUntilCoversIn();
    float direction = -1.0f;
    for (auto _ : state) {
        float at = screen.scroll->verticalNormalizedPosition();
        if (at <= 0.0f) direction = 1.0f;
        if (at >= 1.0f) direction = -1.0f;
        engine::PointerInput::Wheel(direction);
        engine::World::Get().Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(engine::UiMeshes::Collect());
    }
    state.counters["entries"] = static_cast<double>(screen.screen->songs().size());
    board->Clear();
    engine::World::Get().Clear();
}
BENCHMARK(BM_ScrollFrame)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
