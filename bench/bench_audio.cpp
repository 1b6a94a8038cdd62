#include <benchmark/benchmark.h>
#include <lame/lame.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "audio/BeatDetector.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/StreamCursor.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"

using namespace audio;

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60.0;

engine::ClipPtr DefaultSong() {
    static engine::ClipPtr clip = engine::ffmpeg::FfmpegDecoder()
                                      .Decode(engine::Resources::Locate("") + "/audio/Kelpwater - Duskline.mp3", kRate)
                                      .clip;
    return clip;
}

// A four-minute MP3 made once per run in a temporary folder: the default song's PCM twice over,
// encoded at 128 kbps like the song itself.
class FourMinuteSong {
public:
    static const FourMinuteSong& Get() {
        static FourMinuteSong song;
        return song;
    }
    const std::string& path() const { return _path; }
    bool ok() const { return _ok; }
    FourMinuteSong(const FourMinuteSong&) = delete;
    FourMinuteSong& operator=(const FourMinuteSong&) = delete;
    ~FourMinuteSong() {
        std::error_code ec;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    }

private:
    FourMinuteSong() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        _dir = pattern;
        _path = (_dir / "four-minutes.mp3").string();
        engine::ClipPtr song = DefaultSong();
        if (!song || song->channels() != 2) return;
        std::vector<float> left, right;
        for (int copy = 0; copy < 2; ++copy)
            for (std::size_t i = 0; i < song->samples(); ++i) {
                left.push_back(song->At(i, 0));
                right.push_back(song->At(i, 1));
            }
        _ok = Encode(left, right);
    }

    bool Encode(const std::vector<float>& left, const std::vector<float>& right) {
        lame_global_flags* gf = lame_init();
        lame_set_in_samplerate(gf, kRate);
        lame_set_out_samplerate(gf, kRate);
        lame_set_num_channels(gf, 2);
        lame_set_brate(gf, 128);
        lame_set_quality(gf, 5);
        if (lame_init_params(gf) < 0) {
            lame_close(gf);
            return false;
        }
        std::ofstream out(_path, std::ios::binary);
        constexpr std::size_t kChunk = 1152 * 64;
        std::vector<unsigned char> mp3(kChunk * 5 / 4 + 7200);
        bool good = true;
        for (std::size_t at = 0; at < left.size() && good; at += kChunk) {
            int n = static_cast<int>(std::min(kChunk, left.size() - at));
            int bytes = lame_encode_buffer_ieee_float(gf, left.data() + at, right.data() + at, n, mp3.data(),
                                                      static_cast<int>(mp3.size()));
            good = bytes >= 0;
            if (good) out.write(reinterpret_cast<const char*>(mp3.data()), bytes);
        }
        int tail = lame_encode_flush(gf, mp3.data(), static_cast<int>(mp3.size()));
        if (tail > 0) out.write(reinterpret_cast<const char*>(mp3.data()), tail);
        lame_close(gf);
        return good && tail >= 0 && static_cast<bool>(out);
    }

    std::filesystem::path _dir;
    std::string _path;
    bool _ok = false;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A music source playing the default song.
engine::AudioSource* PlayingSource(float pitch = 1.0f) {
    auto* source = engine::GameObject::Create("music")->AddComponent<engine::AudioSource>();
    source->SetClip(DefaultSong());
    source->loop = true;
    source->pitch = pitch;
    source->Play();
    return source;
}

// The song mixed offline for thirty seconds, so that the history holds its full mix rather than
// its opening.
engine::AudioSource* SongThirtySecondsIn() {
    engine::AudioMixer::Get().SetDevice(nullptr);
    engine::AudioSource* source = PlayingSource();
    engine::AudioMixer::Get().Mix(30 * kRate);
    return source;
}

// One analysis pass: both spectra and waveforms of 1024 values, band energies, onset decisions.
void BM_DetectorPass(benchmark::State& state) {
    engine::AudioSource* source = SongThirtySecondsIn();
    auto detector = std::make_unique<BeatDetector>();
    detector->Setup(static_cast<float>(kRate), 0.0f);
    float now = 0.0f;
    long long before = AllocationCount();
    for (auto _ : state) {
        now += static_cast<float>(kFrame);
        benchmark::DoNotOptimize(detector->Pass(source, now));
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    engine::World::Get().Clear();
}
BENCHMARK(BM_DetectorPass)->Unit(benchmark::kMicrosecond);

// One frame of Tight (the default): the song mixed a frame on, the tracker reading it ahead in
// hops and handing over the onsets heard; the mean over many frames, since the music is read
// every few frames. Counts the allocations of the frames after the first read.
void BM_TightFrame(benchmark::State& state) {
    engine::AudioSource* source = SongThirtySecondsIn();
    auto detector = std::make_unique<BeatDetector>();
    detector->Setup(static_cast<float>(kRate), 0.0f);
    detector->mode = settings::BeatSync::Tight;
    const auto frame = static_cast<std::size_t>(kRate * kFrame);
    int beats = 0;
    detector->RunFrame(source, 0.0f, [&](TempoType) { ++beats; });
    long long before = AllocationCount();
    for (auto _ : state) {
        engine::AudioMixer::Get().Mix(frame);
        detector->RunFrame(source, 0.0f, [&](TempoType) { ++beats; });
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["beats_per_frame"] = static_cast<double>(beats) / static_cast<double>(state.iterations());
    engine::World::Get().Clear();
}
BENCHMARK(BM_TightFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// One of the pass's two spectrum reads alone (2048 samples, window, real FFT, magnitudes).
void BM_SpectrumRead(benchmark::State& state) {
    engine::AudioSource* source = SongThirtySecondsIn();
    std::vector<float> spectrum(1024);
    for (auto _ : state) {
        source->GetSpectrumData(spectrum, 0);
        benchmark::DoNotOptimize(spectrum.data());
    }
    engine::World::Get().Clear();
}
BENCHMARK(BM_SpectrumRead)->Unit(benchmark::kMicrosecond);

// Mixing one 60th of a second at 48000 Hz with eight voices at different pitches.
void BM_Mix8Voices(benchmark::State& state) {
    engine::AudioMixer::Get().SetDevice(nullptr);
    for (float pitch : {1.0f, 0.97f, 1.6f, 1.1f, 0.5f, 1.25f, 0.8f, 1.4f}) PlayingSource(pitch);
    engine::AudioMixer::Get().Mix(800);
    long long before = AllocationCount();
    for (auto _ : state) engine::AudioMixer::Get().Mix(800);
    state.counters["allocs_per_mix"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    engine::World::Get().Clear();
}
BENCHMARK(BM_Mix8Voices)->Unit(benchmark::kMicrosecond);

// Decodes the four-minute song; null, with the benchmark marked failed, when it cannot be made or read.
engine::ClipPtr DecodeFourMinutes(benchmark::State& state) {
    const FourMinuteSong& song = FourMinuteSong::Get();
    if (!song.ok()) {
        state.SkipWithError("could not make the four-minute MP3");
        return nullptr;
    }
    engine::ClipPtr clip = engine::ffmpeg::FfmpegDecoder().Decode(song.path(), kRate).clip;
    if (!clip) state.SkipWithError("decode failed");
    return clip;
}

// Sets ours_ms, and, when the ffmpeg command is installed, ffmpeg_ms and the ratio of the two
// for the ffmpeg command decoding the four-minute song to raw float at 48000 Hz as many times.
void CompareWithFfmpeg(benchmark::State& state, double oursSeconds) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursSeconds / runs * 1000.0;
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SetLabel("ffmpeg command not installed: no comparison");
        return;
    }
    std::string cmd =
        "ffmpeg -nostdin -loglevel error -i '" + FourMinuteSong::Get().path() + "' -f f32le -ar 48000 -y /dev/null";
    double theirs = 0.0;
    for (int i = 0; i < static_cast<int>(state.iterations()); ++i) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) {
            state.SetLabel("ffmpeg command failed");
            return;
        }
        theirs += Seconds(std::chrono::steady_clock::now() - start);
    }
    state.counters["ffmpeg_ms"] = theirs / runs * 1000.0;
    state.counters["ratio"] = oursSeconds / theirs;
}

// Full decode of a four-minute MP3 at 48000 Hz, against the ffmpeg command decoding the same file
// to raw float in the same run when that command is installed.
void BM_DecodeFourMinuteMp3(benchmark::State& state) {
    // The file is made before the clock starts.
    FourMinuteSong::Get();
    double ours = 0.0;
    double songSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::ClipPtr clip = DecodeFourMinutes(state);
        ours += Seconds(std::chrono::steady_clock::now() - start);
        if (!clip) return;
        songSeconds = clip->length();
    }
    state.counters["song_s"] = songSeconds;
    CompareWithFfmpeg(state, ours);
}
BENCHMARK(BM_DecodeFourMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Memory held by the loaded four-minute song against the size of its PCM.
void BM_LoadedSongMemory(benchmark::State& state) {
    double held = 0.0, pcm = 0.0;
    for (auto _ : state) {
        engine::ClipPtr clip = DecodeFourMinutes(state);
        if (!clip) return;
        held = static_cast<double>(clip->memoryBytes());
        pcm = static_cast<double>(clip->samples() * static_cast<std::size_t>(clip->channels()) * sizeof(float));
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["pcm_MB"] = pcm / 1e6;
    state.counters["held_over_pcm"] = held / pcm;
}
BENCHMARK(BM_LoadedSongMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The songs the streaming benchmarks use: the four-minute one, and a long one named by
// KESTRUNE_LONG_SONG (a two-hour MP3, say) when set.
std::string StreamedSong(benchmark::State& state) {
    if (state.range(0) == 0) return FourMinuteSong::Get().path();
    const char* path = std::getenv("KESTRUNE_LONG_SONG");
    return path ? path : "";
}

// From the request to open a song as a stream to the first sample of it mixed: the open, the
// decode of its first second, and one frame of mixing. It does not grow with the song's length.
void BM_StreamedSongStart(benchmark::State& state) {
    const std::string path = StreamedSong(state);
    if (path.empty()) {
        state.SkipWithError("set KESTRUNE_LONG_SONG to a long song to measure it");
        return;
    }
    double worst = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::ClipPtr clip = engine::ffmpeg::FfmpegDecoder().Stream(path, kRate).clip;
        if (!clip) {
            state.SkipWithError("cannot open the song");
            return;
        }
        auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->Play();
        engine::AudioMixer::Get().Mix(800);
        worst = std::max(worst, Seconds(std::chrono::steady_clock::now() - start));
        state.counters["song_s"] = clip->length();
        engine::World::Get().Clear();
    }
    state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_StreamedSongStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Decoding through a stream: a cursor reading the whole four-minute song as a voice would, in
// pieces of one frame's mix, against the ffmpeg command decoding the same file to raw float.
void BM_StreamedDecodeFourMinuteMp3(benchmark::State& state) {
    const std::string path = FourMinuteSong::Get().path();
    double ours = 0.0;
    std::vector<float> piece(2 * 4096);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::ClipPtr clip = engine::ffmpeg::FfmpegDecoder().Stream(path, kRate).clip;
        if (!clip) {
            state.SkipWithError("cannot open the song");
            return;
        }
        engine::StreamCursor cursor(clip);
        std::uint64_t at = 0;
        while (!cursor.EndedBefore(at) && (cursor.length() == 0 || at < cursor.length())) {
            at += cursor.Copy(at, 4096, piece.data(), true);
            cursor.Release(at);
        }
        ours += Seconds(std::chrono::steady_clock::now() - start);
        state.counters["song_s"] = static_cast<double>(at) / kRate;
    }
    CompareWithFfmpeg(state, ours);
}
BENCHMARK(BM_StreamedDecodeFourMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
