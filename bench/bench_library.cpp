// Library benchmarks: the first refresh of 200 songs of 5 MB, and of 100 tagged MP3s of 5 MB,
// against md5sum over the same files,
// loading a saved library of 10,000 records, and listing a tree of 100,000 files against find.
// Every data set is made in a temporary folder before the clocks start and removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AudioFixtures.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Tasks.h"
#include "library/Factory.h"
#include "library/MetadataDAL.h"
#include "library/SongsScanner.h"

using namespace library;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A temporary folder removed with its content when the program ends.
struct Scratch {
    fs::path root;
    explicit Scratch(const std::string& name) {
        root = fs::temp_directory_path() / ("kestrune-bench-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Runs a program with an argument vector (no shell), its output thrown away; seconds taken, or
// a negative value when it could not run or failed.
double TimeCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid < 0) return -1.0;
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    double taken = Seconds(Clock::now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? taken : -1.0;
}

// Runs the command once and adds its time to total; false, with the benchmark marked failed,
// when it does not succeed.
bool AddCommandTime(benchmark::State& state, const std::vector<std::string>& args, double& total) {
    double taken = TimeCommand(args);
    if (taken < 0) {
        state.SkipWithError((args.front() + " failed").c_str());
        return false;
    }
    total += taken;
    return true;
}

// Waits for a task on this (main) thread, running the continuations that finish it.
template <class T>
void Pump(const engine::Task<T>& task) {
    while (!task.IsDone()) {
        engine::TaskPool::RunContinuations();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    engine::TaskPool::RunContinuations();
}

// 200 songs of about 5 MB, MP3 and WAV, each with its own album and every other one with a
// cover, so that all contents differ.
struct SongFolder {
    Scratch scratch{"songs"};
    fs::path music = scratch.root / "music";
    fs::path data = scratch.root / "data";
    std::vector<std::string> paths;

    static SongFolder& Get() {
        static SongFolder folder;
        return folder;
    }
    SongFolder() {
        fs::create_directories(music);
        fs::create_directories(data);
        // 64 kbit/s mono MP3 for 625 s and 16-bit mono WAV at 48 kHz for 52 s: about 5 MB each.
        const std::string mp3 = (scratch.root / "base.mp3").string();
        const std::string wav = (scratch.root / "base.wav").string();
        EncodeClip(mp3, Clip::Mp3, 625.0);
        EncodeClip(wav, Clip::Wav, 52.0);
        std::mt19937 random(7);
        for (int i = 0; i < 200; ++i) {
            bool isMp3 = i % 4 != 3;
            fs::path folder = music / ("artist" + std::to_string(i % 10)) / ("album" + std::to_string(i % 7));
            fs::create_directories(folder);
            std::string path = (folder / ("song" + std::to_string(i) + (isMp3 ? ".mp3" : ".wav"))).string();
            fs::copy_file(isMp3 ? mp3 : wav, path);
            ClipTags tags{"Album " + std::to_string(i), {}};
            if (i % 2 == 0) {
                std::string cover(40000, '\0');
                for (auto& c : cover) c = static_cast<char>(random());
                tags.pictures.push_back(cover);
            }
            WriteClipTags(path, isMp3 ? Clip::Mp3 : Clip::Wav, tags);
            paths.push_back(path);
        }
        // The gigabyte just written goes to disk now, not while the clocks run.
        ::sync();
    }
};

// The first refresh of `paths` as the library does it (records made several songs at once on the
// workers: tag reading, digest, thumbnail), with an empty thumbnail folder every time; against
// md5sum over the same files, which hashes on one core. Both read from the page cache (one
// warm-up pass) and take turns. "ratio" is the refresh's time over md5sum's.
void TimeRefreshAgainstMd5sum(benchmark::State& state, const std::vector<std::string>& paths, bool scan) {
    SongFolder& songs = SongFolder::Get();
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(songs.data.string());
    SongsScanner::SetRootPath(songs.music.string());
    std::vector<std::string> md5sum = {"md5sum"};
    md5sum.insert(md5sum.end(), paths.begin(), paths.end());
    double ours = 0.0, theirs = 0.0, warmUp = 0.0;
    if (!AddCommandTime(state, md5sum, warmUp)) return;
    size_t records = 0, covers = 0;
    for (auto _ : state) {
        fs::remove_all(songs.data / "Thumbnails");
        if (!AddCommandTime(state, md5sum, theirs)) return;
        auto start = Clock::now();
        std::vector<std::string> found = paths;
        if (scan) {
            auto listing = SongsScanner::ScanForAudioFilesAsync(true);
            Pump(listing);
            found = listing.Result();
        }
        records = covers = 0;
        auto made = Factory::CreateMetadatas(found, [&](size_t, Metadata&& m) {
            ++records;
            if (m.CoverPath) ++covers;
            return true;
        });
        Pump(made);
        double taken = Seconds(Clock::now() - start);
        ours += taken;
        state.SetIterationTime(taken);
    }
    auto runs = static_cast<double>(state.iterations());
    state.counters["records"] = static_cast<double>(records);
    state.counters["covers"] = static_cast<double>(covers);
    state.counters["MB"] = 0.0;
    for (const auto& p : paths) state.counters["MB"] += static_cast<double>(fs::file_size(p)) / 1e6;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["workers"] = static_cast<double>(engine::TaskPool::workerCount());
    state.counters["ours_ms"] = ours / runs * 1000.0;
    state.counters["md5sum_ms"] = theirs / runs * 1000.0;
    state.counters["ratio"] = ours / theirs;
}

// The whole folder, scan included: 150 MP3s and 50 WAVs.
void BM_FirstRefresh200Songs(benchmark::State& state) {
    TimeRefreshAgainstMd5sum(state, SongFolder::Get().paths, true);
}
BENCHMARK(BM_FirstRefresh200Songs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 100 tagged MP3s of 5 MB each (every one with an album, every other one with a cover). The goal
// on a machine of four cores or more: a ratio of 0.5 or less.
void BM_FirstRefresh100Mp3s(benchmark::State& state) {
    std::vector<std::string> mp3s;
    for (const std::string& p : SongFolder::Get().paths)
        if (mp3s.size() < 100 && p.ends_with(".mp3")) mp3s.push_back(p);
    TimeRefreshAgainstMd5sum(state, mp3s, false);
}
BENCHMARK(BM_FirstRefresh100Mp3s)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Loading a saved library of 10,000 records with realistic paths and covers.
void BM_LoadLibrary10000(benchmark::State& state) {
    static Scratch scratch("library");
    engine::Application::SetPersistentDataPath(scratch.root.string());
    std::vector<Metadata> records;
    for (int i = 0; i < 10000; ++i) {
        std::string name = "Track " + std::to_string(i) + " - Some Song Title (Remastered).mp3";
        std::string folder = "/storage/emulated/0/Music/Artist " + std::to_string(i % 300) + "/Album \"" +
                             std::to_string(i % 900) + "\"/";
        records.push_back({name, folder + name, "Album " + std::to_string(i % 900),
                           scratch.root.string() + "/Thumbnails/0123456789abcdef0123456789abcdef.jpeg",
                           "Title " + std::to_string(i), "Artist " + std::to_string(i % 300)});
    }
    engine::WriteFileAtomically(MetadataDAL::FullPath(), MetadataDAL::ToJson(records));
    size_t loaded = 0;
    for (auto _ : state) {
        auto library = MetadataDAL::LoadMetadatas();
        loaded = library ? library->size() : 0;
        benchmark::DoNotOptimize(library);
    }
    state.counters["records"] = static_cast<double>(loaded);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(MetadataDAL::FullPath())) / 1e6;
}
BENCHMARK(BM_LoadLibrary10000)->Unit(benchmark::kMillisecond);

// A tree of 100,000 files (100 × 10 folders of 100 files, half of them with an audio extension).
struct FileTree {
    Scratch scratch{"tree"};
    static FileTree& Get() {
        static FileTree tree;
        return tree;
    }
    FileTree() {
        const char* extensions[] = {".mp3", ".jpg", ".flac", ".txt", ".ogg", ".nfo", ".m4a", ".bak", ".wav", ".lrc"};
        for (int a = 0; a < 100; ++a)
            for (int b = 0; b < 10; ++b) {
                fs::path folder = scratch.root / ("folder" + std::to_string(a)) / ("sub" + std::to_string(b));
                fs::create_directories(folder);
                for (int f = 0; f < 100; ++f) {
                    std::string name = (folder / ("file" + std::to_string(f) + extensions[f % 10])).string();
                    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
                    if (fd >= 0) ::close(fd);
                }
            }
    }
};

void BM_Enumerate100000Files(benchmark::State& state) {
    FileTree& tree = FileTree::Get();
    SongsScanner::SetRootPath(tree.scratch.root.string());
    const std::vector<std::string> find = {"find", tree.scratch.root.string(), "-type", "f"};
    // Both sides list from the cache (one warm-up pass), and take turns.
    double ours = 0.0, theirs = 0.0, warmUp = 0.0;
    if (!AddCommandTime(state, find, warmUp)) return;
    size_t found = 0;
    for (auto _ : state) {
        if (!AddCommandTime(state, find, theirs)) return;
        auto start = Clock::now();
        auto paths = SongsScanner::ScanForAudioFiles(true);
        double taken = Seconds(Clock::now() - start);
        found = paths.size();
        ours += taken;
        state.SetIterationTime(taken);
    }
    auto runs = static_cast<double>(state.iterations());
    state.counters["audio_files"] = static_cast<double>(found);
    state.counters["ours_ms"] = ours / runs * 1000.0;
    state.counters["find_ms"] = theirs / runs * 1000.0;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_Enumerate100000Files)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
