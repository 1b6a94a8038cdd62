// Peak memory of the song list's covers: forty 4096 × 4096 PNG covers at 16 and at 8 bits a
// channel loaded as the list loads them (on the workers, side by side, handed over as textures),
// and 5000 × 5000 progressive JPEGs, one and four at once. Each case runs in a child process of
// its own, which reports the growth of its peak resident memory over what it held before; the
// textures' own bytes are reported beside it ("covers on screen": the list's budget is 60 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Images.h"
#include "engine/Tasks.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "libraryui/CoverLoader.h"

namespace {
namespace fs = std::filesystem;

struct Peak {
    double growthMb = 0.0;
    double texturesMb = 0.0;
    int shown = 0;
};

double PeakMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Loads every file as the list does and waits for the textures, in a child process.
Peak LoadInChild(const std::vector<std::string>& files) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        engine::TaskPool::workerCount();  // the workers exist before the baseline
        const double before = PeakMb();
        Peak peak;
        for (const std::string& file : files)
            libraryui::CoverLoader::Load(file, [&peak](std::shared_ptr<engine::Texture> texture) {
                if (!texture) return;
                ++peak.shown;
                peak.texturesMb += static_cast<double>(texture->width()) * texture->height() * 4 / (1024.0 * 1024.0);
            });
        while (libraryui::CoverLoader::pending() > 0) engine::TaskPool::WaitIdle();
        peak.growthMb = PeakMb() - before;
        [[maybe_unused]] ssize_t n = ::write(fds[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(fds[1]);
    Peak peak;
    [[maybe_unused]] ssize_t n = ::read(fds[0], &peak, sizeof peak);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return peak;
}

// A folder of its own for one case's files, removed after it.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("kestrune-bench-covers-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

// `count` copies (hard links) of one cover file.
std::vector<std::string> Copies(const Folder& dir, const std::string& name, const std::string& bytes, int count) {
    const fs::path first = dir.path / (name + "-0");
    std::ofstream(first, std::ios::binary) << bytes;
    std::vector<std::string> files{first.string()};
    for (int i = 1; i < count; ++i) {
        const fs::path link = dir.path / (name + "-" + std::to_string(i));
        fs::create_hard_link(first, link);
        files.push_back(link.string());
    }
    return files;
}

void Report(benchmark::State& state, const std::vector<std::string>& files) {
    Peak peak;
    for (auto _ : state) peak = LoadInChild(files);
    state.counters["peak_growth_MB"] = peak.growthMb;
    state.counters["textures_MB"] = peak.texturesMb;
    state.counters["covers_shown"] = peak.shown;
}

void BM_FortySixteenBitPngCovers(benchmark::State& state) {
    Folder dir;
    Report(state, Copies(dir, "deep.png", Png16(4096, 4096), 40));
}

void BM_FortyEightBitPngCovers(benchmark::State& state) {
    Folder dir;
    std::vector<std::uint8_t> rgba(std::size_t{4096} * 4096 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::size_t pixel = i / 4;
        rgba[i] = static_cast<std::uint8_t>(pixel % 4096 / 16);
        rgba[i + 1] = static_cast<std::uint8_t>(pixel / 4096 / 16);
        rgba[i + 2] = 160;
        rgba[i + 3] = 255;
    }
    Report(state, Copies(dir, "flat.png", engine::EncodePng(4096, 4096, rgba), 40));
}

void BM_ProgressiveJpegCovers(benchmark::State& state) {
    Folder dir;
    Report(state, Copies(dir, "progressive.jpeg", ProgressiveJpeg(5000, 5000), static_cast<int>(state.range(0))));
}
}  // namespace

BENCHMARK(BM_FortySixteenBitPngCovers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortyEightBitPngCovers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressiveJpegCovers)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
