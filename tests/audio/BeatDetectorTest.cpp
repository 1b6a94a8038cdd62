#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "TestWorld.h"
#include "audio/BeatDetector.h"
#include "base/Utils.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace {
std::unique_ptr<BeatDetector> Layout(float rate) {
    auto d = std::make_unique<BeatDetector>();
    d->Setup(rate, 0.0f);
    return d;
}

// A detector at 48000 Hz whose spectra are set by hand.
struct Hand {
    std::unique_ptr<BeatDetector> d = std::make_unique<BeatDetector>();
    Hand() { d->Setup(48000.0f, -1.0f); }
    int Pass(float now) {
        d->Agregate();
        d->Organise();
        d->Finalise(now);
        return d->Result();
    }
};
}  // namespace

TEST(BeatDetectorLayout, BandCountFollowsTheOutputRate) {
    struct Case {
        float rate;
        int ctr, sfg;
    };
    for (Case c : {Case{8000, 7, 21}, Case{11025, 7, 21}, Case{16000, 8, 24}, Case{22050, 8, 24}, Case{24000, 8, 24},
                   Case{32000, 9, 27}, Case{44100, 9, 27}, Case{48000, 9, 27}, Case{96000, 10, 30},
                   Case{4000, 7, 21}, Case{2000, 7, 21}}) {
        auto d = Layout(c.rate);
        EXPECT_EQ(d->ctr, c.ctr) << c.rate;
        EXPECT_EQ(d->sfg, c.sfg) << c.rate;
    }
}

TEST(BeatDetectorLayout, TwentySevenBandsCoverTheLowerHalfOfTheBins) {
    const int expected[27][2] = {{0, 0},     {0, 1},     {1, 2},     {2, 2},     {2, 3},     {3, 4},     {4, 5},
                                 {5, 6},     {6, 8},     {8, 10},    {10, 13},   {13, 16},   {16, 21},   {21, 26},
                                 {26, 32},   {32, 42},   {42, 53},   {53, 64},   {64, 85},   {85, 106},  {106, 128},
                                 {128, 170}, {170, 213}, {213, 256}, {256, 341}, {341, 426}, {426, 511}};
    // Each band reads the mean of its bins: a spectrum whose value is its bin index makes the
    // band's energy the mean of its two edges.
    auto d = std::make_unique<BeatDetector>();
    d->Setup(48000.0f, 0.0f);
    for (int k = 0; k < 1024; ++k) d->sp0[k] = d->sp1[k] = static_cast<float>(k);
    d->Agregate();
    for (int b = 0; b < 27; ++b)
        EXPECT_FLOAT_EQ(d->moy[b], 0.5f * (expected[b][0] + expected[b][1])) << "band " << b;
    // The louder channel wins, channel 1 on a tie.
    d->sp1[300] = 10000.0f;
    d->Agregate();
    EXPECT_GT(d->moy[24], 0.5f * (256 + 341));
}

TEST(BeatDetectorHelpers, GreAndFadotEdges) {
    EXPECT_EQ(Utils::Gre(48000, 1024, 0.0f), 0);
    EXPECT_EQ(Utils::Gre(48000, 1024, 23.43f), 0);
    EXPECT_EQ(Utils::Gre(48000, 1024, 23.44f), 0);
    EXPECT_EQ(Utils::Gre(48000, 1024, 46.875f), 1);
    EXPECT_EQ(Utils::Gre(48000, 1024, 23976.6f), 511);
    EXPECT_EQ(Utils::Gre(48000, 1024, 12000.0f), 256);
    EXPECT_EQ(Utils::Gre(48000, 1024, 23975.0f), 511);
    bool ees[50] = {};
    ees[3] = ees[5] = true;
    EXPECT_TRUE(Utils::Fadot(ees, 3, 5, 2));
    EXPECT_FALSE(Utils::Fadot(ees, 3, 5, 3));
    EXPECT_FALSE(Utils::Fadot(ees, 4, 4, 1));
    EXPECT_TRUE(Utils::Fadot(ees, 6, 2, 0));
    EXPECT_FALSE(Utils::Fadot(ees, 6, 2, 1));
}

TEST(BeatDetectorRules, ExactKindsAndMixedPasses) {
    struct Case {
        std::vector<int> bands;
        int result;
    };
    for (const Case& c : {Case{{1, 4}, 1}, Case{{2}, 0}, Case{{3, 5, 24}, 5}, Case{{9, 10, 11, 12}, 2},
                          Case{{8, 15, 22}, 4}, Case{{9, 10, 11}, 0}, Case{{25}, 4}}) {
        bool ees[50] = {};
        for (int b : c.bands) ees[b] = true;
        int r = Utils::BASS(27, ees) | Utils::MID(27, ees) | Utils::HIGH(27, ees);
        EXPECT_EQ(r, c.result) << c.bands.size() << " bands from " << c.bands[0];
    }
    // 24 and 30 bands move the mid and high ranges.
    bool ees[50] = {};
    ees[18] = true;
    EXPECT_EQ(Utils::HIGH(24, ees), 4);
    EXPECT_EQ(Utils::HIGH(27, ees), 0);
    ees[18] = false;
    for (int b : {8, 9, 10, 11}) ees[b] = true;
    EXPECT_EQ(Utils::MID(30, ees), 0);
    ees[12] = true;
    EXPECT_EQ(Utils::MID(30, ees), 2);
}

TEST(BeatDetectorHistory, SharedCursorAdvancesOncePerEvaluatedBand) {
    Hand h;
    h.Pass(1.0f);
    EXPECT_EQ(h.d->ch, 26);
    EXPECT_EQ(h.d->nh, 26);
    h.Pass(2.0f);
    EXPECT_EQ(h.d->ch, 9);
    EXPECT_EQ(h.d->nh, 43);
    EXPECT_EQ(h.d->sommeur, 2);
    EXPECT_FALSE(h.d->ees[0]);
}

TEST(BeatDetectorHistory, SteadyToneInBandThreeFiresUntilItFillsHalfTheHistory) {
    Hand h;
    // Warm the history up with silence until all 43 cells of every row are 0.
    for (int i = 0; i < 50; ++i) h.Pass(static_cast<float>(i));
    // Band 3 reads bin 2 only (bins 2-2); its neighbours share that bin, so only band 3 is checked.
    h.d->sp0[2] = h.d->sp1[2] = 0.01f;
    int fired = 0;
    float now = 100.0f;
    for (int pass = 0; pass < 60; ++pass, now += 0.06f) {
        h.Pass(now);
        if (h.d->ees[3]) ++fired;
        if (pass == 0) {
            EXPECT_TRUE(h.d->ees[3]);
        }
    }
    // x > 2E holds while fewer than 21.5 of the 43 cells hold x: passes 1 to 22 fire.
    EXPECT_EQ(fired, 22);
    // Within the 0.05 s dead time nothing fires, however loud.
    Hand fresh;
    for (int i = 0; i < 50; ++i) fresh.Pass(static_cast<float>(i));
    fresh.d->sp0[2] = fresh.d->sp1[2] = 0.01f;
    fresh.Pass(100.0f);
    EXPECT_TRUE(fresh.d->ees[3]);
    fresh.Pass(100.04f);
    EXPECT_FALSE(fresh.d->ees[3]);
    // Quiet tones under the floor never fire.
    Hand quiet;
    quiet.d->sp0[2] = quiet.d->sp1[2] = 0.002f;
    quiet.Pass(1.0f);
    EXPECT_FALSE(quiet.d->ees[3]);
}

class BeatDetectorFrame : public TestWorld {};

TEST_F(BeatDetectorFrame, ABassBeatRepeatsThePassInTheSameFrame) {
    auto* source = Create("music")->AddComponent<engine::AudioSource>();
    // A loud 60 Hz tone: bands 1 to 6 light up together after silence.
    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.9f * std::sin(2.0 * std::numbers::pi * 47.0 * i / 48000.0);
    auto d = std::make_unique<BeatDetector>();
    d->Setup(48000.0f, engine::Time::time());
    d->mode = settings::BeatSync::Classic;
    int beats = 0;
    for (int f = 0; f < 10; ++f) {
        Step(1);
        EXPECT_EQ(d->RunFrame(source, engine::Time::time(), [&](TempoType) { ++beats; }), 1);
    }
    EXPECT_EQ(beats, 0);
    source->SetClip(std::make_shared<engine::AudioClip>("tone", 1, 48000, tone));
    source->Play();
    Step(3);
    std::vector<TempoType> kinds;
    int passes = d->RunFrame(source, engine::Time::time(), [&](TempoType k) { kinds.push_back(k); });
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds[0], TempoType::bass);
    EXPECT_EQ(passes, static_cast<int>(kinds.size()) + 1);
    EXPECT_EQ(Traced("beat", "bass").size(), kinds.size());
    EXPECT_EQ(Traced("beat", "bass")[0]["args"], nlohmann::json::array({1}));
}

namespace {
// A rise over `frames` frames: a sound that starts at once is a click in every band.
float Ramp(std::size_t sinceStart, std::size_t frames = 960) {
    return std::min(1.0f, static_cast<float>(sinceStart) / static_cast<float>(frames));
}

// Frames (1/60 s, 800 output frames each) from the start of a clip of silence and then a loud
// 47 Hz tone at 1 s until the detector first reports bass.
int FramesToFirstBass(engine::AudioSource* source, settings::BeatSync mode, float offsetSeconds,
                      const std::function<void()>& step) {
    std::vector<float> clip(96000, 0.0f);
    for (std::size_t i = 48000; i < clip.size(); ++i)
        clip[i] = 0.9f * Ramp(i - 48000) *
                  static_cast<float>(std::sin(2.0 * std::numbers::pi * 47.0 * static_cast<double>(i) / 48000.0));
    source->SetClip(std::make_shared<engine::AudioClip>("step", 1, 48000, clip));
    source->Play();
    BeatDetector d;
    d.Setup(48000.0f, engine::Time::time());
    d.mode = mode;
    d.beatOffsetSeconds = offsetSeconds;
    for (int frame = 0; frame < 110; ++frame) {
        bool bass = false;
        d.RunFrame(source, engine::Time::time(), [&](TempoType k) { bass = bass || k == TempoType::bass; });
        if (bass) return frame;
        step();
    }
    return -1;
}
}  // namespace

// A pass reads the window centred on the sample heard (the newest mixed one, headless): the
// tone starting at 1 s is found when the frames of the first second have been mixed, that is at
// frame 60, where a window ending at the heard sample would not see it before frame 61. The
// offset moves that point by whole frames: 100 ms later is 6 frames later.
TEST_F(BeatDetectorFrame, TheWindowIsCentredOnTheHeardSampleAndTheOffsetMovesIt) {
    auto step = [this] { Step(1); };
    // Each playback on a source of its own, whose history holds nothing of the one before.
    auto first = [&](settings::BeatSync mode, float offset) {
        auto* go = Create("music");
        const int frame = FramesToFirstBass(go->AddComponent<engine::AudioSource>(), mode, offset, step);
        engine::Destroy(go);
        Step(1);
        return frame;
    };
    for (auto mode : {settings::BeatSync::Classic, settings::BeatSync::Tight}) {
        const int plain = first(mode, 0.0f);
        EXPECT_GE(plain, 59);
        EXPECT_LE(plain, 60);
        EXPECT_EQ(first(mode, 0.1f), plain + 6);
        EXPECT_EQ(first(mode, -0.1f), plain - 6);
        // Offsets are held to ±150 ms; one that is not a number reads as none.
        EXPECT_EQ(first(mode, 0.5f), plain + 9);
        EXPECT_EQ(first(mode, NAN), plain);
    }
}

// Bursts of a 47 Hz and a 9 kHz tone together, 40 ms each (5 ms rise, 15 ms fall), at 1.0, 1.1 and 1.4 s:
// Tight reports each kind whose rule holds once, bass first, holds bass (150 ms) through the
// burst 100 ms later but not high (80 ms), and reports the same kinds again at 1.4 s, one pass a
// frame.
TEST_F(BeatDetectorFrame, TightReportsEveryKindOnceAndHoldsEachForItsHold) {
    std::vector<float> clip(48000 * 2, 0.0f);
    for (double start : {1.0, 1.1, 1.4})
        for (std::size_t i = static_cast<std::size_t>(start * 48000); i < static_cast<std::size_t>((start + 0.04) * 48000); ++i) {
            const double t = static_cast<double>(i) / 48000.0;
            // 5 ms rise and 15 ms fall: a burst cut off quickly ends in a click of its own (a
            // 5 ms fall spreads into the mid range).
            const std::size_t from = static_cast<std::size_t>(start * 48000), to = static_cast<std::size_t>((start + 0.04) * 48000);
            clip[i] = Ramp(i - from, 240) * Ramp(to - i, 720) * static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 47.0 * t) +
                                         0.3 * std::sin(2.0 * std::numbers::pi * 9000.0 * t));
        }
    auto* source = Create("music")->AddComponent<engine::AudioSource>();
    {
        source->SetClip(std::make_shared<engine::AudioClip>("bursts", 1, 48000, clip));
        source->Play();
        BeatDetector d;
        d.Setup(48000.0f, engine::Time::time());
        d.mode = settings::BeatSync::Tight;
        std::vector<std::pair<double, TempoType>> reports;
        for (int frame = 0; frame < 100; ++frame) {
            const int passes = d.RunFrame(source, engine::Time::time(), [&](TempoType k) { reports.emplace_back(source->time(), k); });
            EXPECT_EQ(passes, 1);
            Step(1);
        }
        std::vector<TempoType> at[3];
        for (auto& [t, kind] : reports) {
            const int burst = std::abs(t - 1.0) < 0.02 ? 0 : std::abs(t - 1.1) < 0.02 ? 1 : std::abs(t - 1.4) < 0.02 ? 2 : -1;
            ASSERT_GE(burst, 0) << t << " " << TempoName(kind);
            at[burst].push_back(kind);
        }
        ASSERT_FALSE(at[0].empty());
        EXPECT_EQ(at[0].front(), TempoType::bass);
        EXPECT_NE(std::find(at[0].begin(), at[0].end(), TempoType::high), at[0].end());
        for (TempoType kind : at[0]) EXPECT_EQ(std::count(at[0].begin(), at[0].end(), kind), 1);
        EXPECT_EQ(at[1], std::vector<TempoType>{TempoType::high});
        EXPECT_EQ(at[0], at[2]);
    }
}

// Tight finds its onsets in the music ahead, so how often the frames come changes only the frame
// each is reported in: at 30, 60 and 144 frames a second the same reports of each kind, each
// within half a frame of the same onset. Hits: 47 Hz bursts (bass) and noise bursts
// of 1-3 kHz (mid) with 2 ms rises and 20 ms falls, at uneven times.
TEST_F(BeatDetectorFrame, TightReportsTheSameOnsetsWhateverTheFrameRate) {
    std::vector<float> clip(48000 * 4, 0.0f);
    std::uint32_t seed = 1;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    const std::pair<double, bool> hits[] = {{0.5, true}, {0.9, false}, {1.25, true}, {1.6, true}, {2.05, false}, {2.6, true}, {3.1, false}};
    for (auto [at, bass] : hits) {
        const auto from = static_cast<std::size_t>(at * 48000);
        float band = 0.0f, last = 0.0f;
        for (std::size_t i = 0; i < 48000 / 8; ++i) {
            const float env = std::min(1.0f, static_cast<float>(i) / 96.0f) * std::exp(-static_cast<float>(i) / 960.0f);
            // A crude band-pass for the mid hits: the difference of two one-pole low-passes.
            const float x = noise();
            band = 0.7f * band + 0.3f * x;
            const float mid = band - last;
            last = 0.95f * last + 0.05f * band;
            clip[from + i] += env * (bass ? 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 47.0 * i / 48000.0)) : 1.5f * mid);
        }
    }
    std::vector<std::vector<std::pair<double, TempoType>>> runs;
    for (double rate : {30.0, 60.0, 144.0}) {
        auto* go = Create("music");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetClip(std::make_shared<engine::AudioClip>("hits", 1, 48000, clip));
        source->Play();
        BeatDetector d;
        d.Setup(48000.0f, engine::Time::time());
        d.mode = settings::BeatSync::Tight;
        auto& reports = runs.emplace_back();
        for (int frame = 0; frame < static_cast<int>(3.6 * rate); ++frame) {
            d.RunFrame(source, engine::Time::time(), [&](TempoType k) { reports.emplace_back(source->time(), k); });
            Step(1, 1.0 / rate);
        }
        engine::Destroy(go);
        Step(1);
    }
    ASSERT_EQ(runs.size(), 3u);
    // Per kind: the same reports, each within half a frame of the same onset at both rates (two
    // kinds' onsets of one hit may fall on either side of a frame's middle, so their order may
    // differ between rates).
    auto of = [](const std::vector<std::pair<double, TempoType>>& run, TempoType kind) {
        std::vector<double> times;
        for (auto& [t, k] : run)
            if (k == kind) times.push_back(t);
        return times;
    };
    EXPECT_EQ(of(runs[0], TempoType::bass).size(), 4u);
    EXPECT_GE(of(runs[0], TempoType::mid).size(), 3u);
    for (std::size_t r = 1; r < runs.size(); ++r)
        for (TempoType kind : {TempoType::bass, TempoType::mid, TempoType::high}) {
            const std::vector<double> a = of(runs[0], kind), b = of(runs[r], kind);
            ASSERT_EQ(a.size(), b.size()) << r << " " << TempoName(kind);
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.5 / 30.0 + 0.5 / 144.0) << r << " " << i;
        }
}
