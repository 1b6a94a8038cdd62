// Cost of measuring and drawing UI text through the desktop font, with names whose characters
// come from the main font only and names that need stand-in fonts (once their characters are
// known, as every frame after the first sees them).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Log.h"
#include "engine/platform/desktop/FontconfigLookup.h"
#include "engine/platform/sdl/SdlFont.h"
#include "engine/ui/TextHalo.h"
#include "engine/ui/Utf8.h"

namespace {
// A Latin name; a Japanese and Latin one (two faces); one in four scripts (two faces, the Latin,
// Cyrillic and Greek part from the main font in one run).
const char* const kNames[] = {"Harbor Lights — Duskline", "夜の海 — Harbor Lights", "夜の海 — Kelp · Море · Θάλασσα"};
const char* const kLabels[] = {"latin", "japanese+latin", "four scripts"};

engine::sdl::SdlFont& Font() {
    static engine::sdl::SdlFont font(std::make_shared<engine::desktop::FontconfigLookup>());
    static bool open = [] {
        engine::Log::SetEcho(false);
        std::string error;
        return font.Open(error);
    }();
    (void)open;
    return font;
}

void BM_MeasureName(benchmark::State& state) {
    auto& font = Font();
    const std::string name = kNames[state.range(0)];
    font.Measure(name, 24.0f);
    const int queries = font.fallbackQueries();
    const long long before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(font.Measure(name, 24.0f));
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    if (font.fallbackQueries() != queries) state.SkipWithError("known text asked fontconfig again");
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_MeasureName)->DenseRange(0, 2);

void BM_RenderName(benchmark::State& state) {
    auto& font = Font();
    const std::string name = kNames[state.range(0)];
    SDL_FreeSurface(font.Render(name, 24.0f, 0));
    for (auto _ : state) SDL_FreeSurface(font.Render(name, 24.0f, 0));
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_RenderName)->DenseRange(0, 2);

// The first sight of a new character the open faces lack: one fontconfig query. Each
// iteration measures a private-use character no font has, a new one each time (repetitions too).
void BM_FirstSightOfAnUncoveredCharacter(benchmark::State& state) {
    static char32_t next = 0xF0000;
    for (auto _ : state) {
        std::string text;
        engine::utf8::Append(text, next++);
        benchmark::DoNotOptimize(Font().Measure(text, 24.0f));
    }
}
BENCHMARK(BM_FirstSightOfAnUncoveredCharacter)->Iterations(200);

// Cost of a haloed text's texture, made once per text and size: the glyphs rendered, their halo
// grown and the ink laid over it. Sizes: the HUD's score on a phone, the speed-change pop-up at
// its largest on a phone and on a 1080-line screen.
void BM_HaloedText(benchmark::State& state) {
    auto& font = Font();
    const float size = static_cast<float>(state.range(0));
    const float halo = size / 8.0f;
    for (auto _ : state) {
        SDL_Surface* surface = font.Render("-28.6", size, 1);
        if (!surface) {
            state.SkipWithError("the font draws nothing");
            break;
        }
        const std::vector<std::uint8_t> coverage = engine::sdl::GlyphCoverage(*surface);
        const int pad = static_cast<int>(std::ceil(halo)) + 1;
        auto rgba = engine::CompositeOutlined(coverage.data(), surface->w, surface->h,
                                              engine::HaloCoverage(coverage.data(), surface->w, surface->h, halo, pad), pad,
                                              {0.25f, 0.15f, 0.24f}, {1.0f, 1.0f, 1.0f});
        benchmark::DoNotOptimize(rgba.data());
        SDL_FreeSurface(surface);
    }
}
BENCHMARK(BM_HaloedText)->Arg(78)->Arg(135)->Arg(272)->Unit(benchmark::kMillisecond);

// The same texts rendered without a halo, for comparison.
void BM_PlainLargeText(benchmark::State& state) {
    auto& font = Font();
    for (auto _ : state) SDL_FreeSurface(font.Render("-28.6", static_cast<float>(state.range(0)), 1));
}
BENCHMARK(BM_PlainLargeText)->Arg(78)->Arg(135)->Arg(272)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

