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
Output Analyze(const std::string& path, const std::string& options = "") {
    Captured run = CaptureKestrune("analyze " + options + " '" + path + "'");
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

// A track of kicks every 60 / bpm seconds from 0.5 s on, over faint noise.
std::vector<double> WriteKickTrack(const std::string& path, double bpm, double seconds = 30.0) {
    const std::uint32_t rate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (auto& s : samples) s = noise(random);
    std::vector<double> kicks;
    for (double k = 0.5; k + 0.5 <= seconds; k += 60.0 / bpm) kicks.push_back(k);
    AddKicks(samples, rate, kicks);
    WriteWav(path, samples, rate);
    return kicks;
}

// A drum pattern at `bpm`: a kick on every other beat from 0.5 s on, a snare on the beats
// between, a closed hat half a beat after each; over faint noise. The kick is sharp (2 ms rise)
// and falls from 150 to 45 Hz; the snare is noise of about 300-4000 Hz with a 190 Hz body; the
// hat is noise above about 7 kHz.
struct Pattern {
    std::vector<double> kicks, snares, hats;
};
Pattern WritePattern(const std::string& path, double bpm, bool kicksOnly, double seconds = 30.0) {
    const std::uint32_t rate = 44100;
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    std::mt19937 random(static_cast<unsigned>(bpm));
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (auto& s : out) s = 0.005f * uniform(random);
    auto add = [&](double at, double length, auto&& sample) {
        const auto start = static_cast<std::size_t>(at * rate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * rate) && start + i < out.size(); ++i)
            out[start + i] += static_cast<float>(sample(static_cast<double>(i) / rate));
    };
    Pattern p;
    const double beat = 60.0 / bpm;
    int n = 0;
    for (double t = 0.5; t + 0.5 < seconds; t += beat, ++n) {
        if (kicksOnly || n % 2 == 0) {
            p.kicks.push_back(t);
            double phase = 0.0;
            add(t, 0.3, [&](double u) {
                phase += 2.0 * M_PI * (45.0 + 105.0 * std::exp(-u / 0.03)) / rate;
                return 0.8 * std::min({1.0, u / 0.002, (0.3 - u) / 0.03}) * std::exp(-u / 0.18) * std::sin(phase);
            });
        } else {
            p.snares.push_back(t);
            double low = 0.0, high = 0.0, lastLow = 0.0;
            const double aLow = std::exp(-2.0 * M_PI * 4000.0 / rate), aHigh = std::exp(-2.0 * M_PI * 300.0 / rate);
            add(t, 0.2, [&](double u) {
                low = (1.0 - aLow) * uniform(random) + aLow * low;
                high = aHigh * (high + low - lastLow);
                lastLow = low;
                const double body = 0.5 * std::sin(2.0 * M_PI * 190.0 * u) * std::exp(-u / 0.04);
                return 0.45 * std::min(1.0, u / 0.001) * std::exp(-u / 0.06) * (2.5 * high + body);
            });
        }
        if (kicksOnly) continue;
        p.hats.push_back(t + beat / 2.0);
        double high = 0.0, last = 0.0;
        const double a = std::exp(-2.0 * M_PI * 7000.0 / rate);
        add(t + beat / 2.0, 0.08, [&](double u) {
            const double x = uniform(random);
            high = a * (high + x - last);
            last = x;
            return 0.25 * std::min(1.0, u / 0.0005) * std::exp(-u / 0.03) * high;
        });
    }
    WriteWav(path, out, rate);
    return p;
}

std::vector<double> Times(const Output& out, const std::string& type) {
    std::vector<double> times;
    for (auto& line : out.lines)
        if (line.contains("type") && line["type"] == type) times.push_back(line["t"].get<double>());
    return times;
}

// Reports matched one to one with the kicks, each to the nearest free one within the tolerance.
std::size_t Matched(std::vector<double> reports, const std::vector<double>& kicks, double tolerance) {
    std::size_t matched = 0;
    for (double k : kicks) {
        auto best = reports.end();
        for (auto it = reports.begin(); it != reports.end(); ++it)
            if (std::abs(*it - k) <= tolerance && (best == reports.end() || std::abs(*it - k) < std::abs(*best - k)))
                best = it;
        if (best != reports.end()) {
            reports.erase(best);
            ++matched;
        }
    }
    return matched;
}

// The F-measure of reports against known onsets, matched one to one within the tolerance.
double FMeasure(const std::vector<double>& reports, const std::vector<double>& onsets, double tolerance) {
    if (reports.empty() || onsets.empty()) return 0.0;
    return 2.0 * static_cast<double>(Matched(reports, onsets, tolerance)) / static_cast<double>(reports.size() + onsets.size());
}

// Mean time from each onset to the first report within 50 ms of it (seconds); NaN without any.
double MeanFirstReport(const std::vector<double>& reports, const std::vector<double>& onsets) {
    double late = 0.0;
    std::size_t heard = 0;
    for (double k : onsets) {
        auto first = std::find_if(reports.begin(), reports.end(), [k](double t) { return t >= k - 0.05; });
        if (first == reports.end() || *first > k + 0.05) continue;
        late += *first - k;
        ++heard;
    }
    return heard ? late / static_cast<double>(heard) : NAN;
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
    for (double k = 0.5; k + 0.5 <= seconds; k += 0.5) kicks.push_back(k);
    AddKicks(samples, rate, kicks);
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

// Both detectors read the spectrum centred on the sample heard, so the first report of a kick
// comes when it is heard; Tight reports each kick once.
TEST(AnalyzeE2E, KicksAreReportedWhenTheyAreHeardAndTightReportsEachOnce) {
    TempDir dir;
    for (double bpm : {90.0, 120.0, 174.0}) {
        const std::vector<double> kicks = WriteKickTrack(dir / "kicks.wav", bpm);
        for (const char* mode : {"classic", "tight"}) {
            Output out = Analyze(dir / "kicks.wav", std::string("--beats ") + mode);
            ASSERT_EQ(out.status, 0) << out.text;
            const std::vector<double> bass = Times(out, "bass");
            EXPECT_LE(std::abs(MeanFirstReport(bass, kicks)), 0.015) << mode << " " << bpm;
            if (std::string(mode) == "tight") {
                EXPECT_GE(Matched(bass, kicks, 0.05) * 10, kicks.size() * 9) << bpm << "\n" << out.text;
                EXPECT_LE(static_cast<double>(bass.size()), 1.1 * static_cast<double>(kicks.size())) << bpm;
            }
        }
    }
}

// A player whose sound comes 100 ms late sees the beats 100 ms later; analyze prints the times
// that player hears them at, which are the kicks' own.
TEST(AnalyzeE2E, TheBeatOffsetMovesTheBeatsAndTheHeardTimesStayOnTheKicks) {
    TempDir dir;
    const std::vector<double> kicks = WriteKickTrack(dir / "kicks.wav", 100.0, 12.0);
    Output plain = Analyze(dir / "kicks.wav", "--beats tight");
    for (const char* offset : {"100", "-100", "150"}) {
        Output shifted = Analyze(dir / "kicks.wav", std::string("--beats tight --offset ") + offset);
        ASSERT_EQ(shifted.status, 0) << shifted.text;
        std::vector<double> a = Times(plain, "bass"), b = Times(shifted, "bass");
        ASSERT_EQ(a.size(), b.size()) << offset;
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.0175) << offset << " beat " << i;
    }
    for (const char* bad : {"--beats loose", "--offset 160", "--offset -151", "--offset ten", "--tempo 3"})
        EXPECT_EQ(RunKestrune(std::string("analyze ") + bad + " '" + (dir / "kicks.wav") + "'"), 2) << bad;
}

// Tight finds onsets in the music ahead of the heard sample and reports each when it is heard:
// sharp kicks alone, and in a kick, snare and hat pattern the kicks as bass (once each) and the
// snares as mid, not the kicks' clicks or the hats' edges.
TEST(AnalyzeE2E, TightReportsSharpKicksAsBassAndSnaresAsMidWhenTheyAreHeard) {
    TempDir dir;
    for (double bpm : {90.0, 120.0, 174.0})
        for (bool kicksOnly : {true, false}) {
            const Pattern p = WritePattern(dir / "drums.wav", bpm, kicksOnly);
            Output out = Analyze(dir / "drums.wav", "--beats tight");
            ASSERT_EQ(out.status, 0) << out.text;
            const std::vector<double> bass = Times(out, "bass"), mid = Times(out, "mid");
            const std::string what = std::to_string(bpm) + (kicksOnly ? " kicks" : " pattern");
            EXPECT_GE(FMeasure(bass, p.kicks, 0.05), 0.9) << what << "\n" << out.text;
            EXPECT_LE(static_cast<double>(bass.size()), 1.1 * static_cast<double>(p.kicks.size())) << what;
            EXPECT_LE(std::abs(MeanFirstReport(bass, p.kicks)), 0.015) << what;
            if (!kicksOnly) {
                EXPECT_GE(FMeasure(mid, p.snares, 0.05), 0.7) << what << "\n" << out.text;
            }
        }
}
