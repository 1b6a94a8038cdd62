// Saving and loading the preferences with many keys: both should grow in proportion to the key
// count (a player's file holds a handful; a damaged or planted one may hold a great many).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/Prefs.h"

namespace {
std::string Folder() {
    std::string name = (std::filesystem::temp_directory_path() / ("kestrune-bench-prefs-" + std::to_string(::getpid())))
                           .string();
    std::filesystem::create_directories(name);
    return name;
}

void Fill(int keys) {
    engine::Prefs::DeleteAll();
    for (int i = 0; i < keys; ++i) engine::Prefs::SetInt("KEY_" + std::to_string(i), i);
}

// One save of the given number of keys.
void BM_PrefsSave(benchmark::State& state) {
    const std::string folder = Folder();
    engine::Prefs::Load(folder + "/prefs.json");
    Fill(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::Save());
    state.SetComplexityN(state.range(0));
    state.counters["keys/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSave)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();

// One load of a file of the given number of keys.
void BM_PrefsLoad(benchmark::State& state) {
    const std::string folder = Folder();
    const std::string file = folder + "/prefs.json";
    engine::Prefs::Load(file);
    Fill(static_cast<int>(state.range(0)));
    engine::Prefs::Save();
    for (auto _ : state) engine::Prefs::Load(file);
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsLoad)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();
}  // namespace

BENCHMARK_MAIN();
