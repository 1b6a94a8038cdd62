#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

#include "E2E.h"
#include "TempDir.h"
#include "engine/Resources.h"

namespace {

struct Output {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string text;
};

// Runs `kestrune analyze` on a file and keeps what it prints on its standard output.
Output Analyze(const std::string& path) {
    Captured run = CaptureKestrune("analyze '" + path + "'");
    Output out;
    out.status = run.status;
    out.text = run.out;
    out.lines = run.Lines();
    return out;
}

std::string DefaultSong() {
    const char* bin = std::getenv("KESTRUNE_BIN");
    return engine::Resources::Locate(bin ? bin : "") + "/audio/Kelpwater - Duskline.mp3";
}

// A mono 16-bit WAV file of the given samples.
void WriteWav(const std::string& path, const std::vector<float>& samples, std::uint32_t rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
}

}  // namespace

TEST(AnalyzeE2E, TheDefaultSongHasBassMidAndHighBeatsAndTheSummaryCountsThem) {
    Output out = Analyze(DefaultSong());
    ASSERT_EQ(out.status, 0) << out.text;
    ASSERT_GE(out.lines.size(), 2u);
    const nlohmann::json& summary = out.lines.back()["summary"];
    std::map<std::string, int> counted;
    double last = -1.0;
    for (std::size_t i = 0; i + 1 < out.lines.size(); ++i) {
        const nlohmann::json& beat = out.lines[i];
        counted[beat["type"].get<std::string>()]++;
        double t = beat["t"].get<double>();
        EXPECT_GE(t, last);
        last = t;
    }
    for (const char* kind : {"bass", "mid", "high"}) {
        EXPECT_GT(counted[kind], 0) << kind;
        EXPECT_EQ(summary[kind], counted[kind]) << kind;
    }
    EXPECT_EQ(counted.size(), 3u);
    // Beats fall inside the song, which lasts about two minutes.
    EXPECT_LE(last, out.lines.back()["seconds"].get<double>() + 0.05);
    EXPECT_GT(out.lines.back()["seconds"].get<double>(), 100.0);
}

TEST(AnalyzeE2E, NinetyPercentOfTheKicksOfA120BpmTrackHaveABassBeatWithin50Ms) {
    TempDir dir;
    const std::uint32_t rate = 44100;
    const double seconds = 30.0;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (auto& s : samples) s = noise(random);
    std::vector<double> kicks;
    for (double k = 0.5; k + 0.5 <= seconds; k += 0.5) {
        kicks.push_back(k);
        auto start = static_cast<std::size_t>(k * rate);
        // Each kick rises over 8 ms as a drum does: a sudden start would spread into the mid bands,
        // and a pass with bass and mid onsets together is no beat.
        for (std::size_t i = 0; i < rate / 5; ++i) {
            double t = static_cast<double>(i) / rate;
            double envelope = std::min(1.0, t / 0.008) * 0.8 * std::exp(-t / 0.05);
            samples[start + i] += static_cast<float>(envelope * std::sin(2.0 * M_PI * 60.0 * t));
        }
    }
    WriteWav(dir / "kicks.wav", samples, rate);

    Output out = Analyze(dir / "kicks.wav");
    ASSERT_EQ(out.status, 0) << out.text;
    std::vector<double> bass;
    for (auto& line : out.lines)
        if (line.contains("type") && line["type"] == "bass") bass.push_back(line["t"].get<double>());
    std::size_t matched = 0;
    for (double k : kicks) {
        bool near = false;
        for (double t : bass) near = near || std::abs(t - k) <= 0.05;
        matched += near;
    }
    EXPECT_GE(matched * 10, kicks.size() * 9) << matched << " of " << kicks.size() << " kicks\n" << out.text;
}

TEST(AnalyzeE2E, AFileThatIsMissingOrHoldsNoAudioIsAnErrorWithStatusOne) {
    TempDir dir;
    WriteText(dir / "notes.mp3", "these are words, not sound\n");
    for (const std::string& path : {dir / "absent.mp3", dir / "notes.mp3", dir.path().string()}) {
        Output out = Analyze(path);
        EXPECT_EQ(out.status, 1) << path;
        EXPECT_TRUE(out.text.empty()) << path;
    }
    // Without its file the subcommand is a usage error.
    EXPECT_EQ(RunKestrune("analyze"), 2);
}

TEST(AnalyzeE2E, TwoHeadlessRunsWithTheSameSeedTraceTheSameBeats) {
    TempDir dir;
    std::vector<std::vector<nlohmann::json>> beats;
    for (const char* name : {"a.jsonl", "b.jsonl"}) {
        ASSERT_EQ(RunKestrune("--headless --scene Tunnel --autoplay --seed 7 --seconds 30 --data-dir " +
                              (dir / std::string(name) + ".data") + " --trace " + (dir / name)),
                  0);
        std::vector<nlohmann::json> records;
        for (auto& r : ReadTrace(dir / name))
            if (r["kind"] == "beat") records.push_back(r);
        beats.push_back(records);
    }
    EXPECT_GT(beats[0].size(), 30u);
    EXPECT_EQ(beats[0], beats[1]);
}
