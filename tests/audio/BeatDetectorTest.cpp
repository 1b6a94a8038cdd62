#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "TestWorld.h"
#include "audio/BeatDetector.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

using namespace audio;

class BeatDetectorFrame : public TestWorld {};

TEST_F(BeatDetectorFrame, ABassBeatRepeatsThePassInTheSameFrame) {
    auto* source = Create("music")->AddComponent<engine::AudioSource>();
    // A loud 60 Hz tone: bands 1 to 6 light up together after silence.
    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.9f * std::sin(2.0 * std::numbers::pi * 47.0 * i / 48000.0);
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
        for (std::size_t i = static_cast<std::size_t>(start * 48000);
             i < static_cast<std::size_t>((start + 0.04) * 48000); ++i) {
            const double t = static_cast<double>(i) / 48000.0;
            // 5 ms rise and 15 ms fall: a burst cut off quickly ends in a click of its own (a
            // 5 ms fall spreads into the mid range).
            const std::size_t from = static_cast<std::size_t>(start * 48000),
                              to = static_cast<std::size_t>((start + 0.04) * 48000);
            clip[i] = Ramp(i - from, 240) * Ramp(to - i, 720) *
                      static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 47.0 * t) +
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
            const int passes =
                d.RunFrame(source, engine::Time::time(), [&](TempoType k) { reports.emplace_back(source->time(), k); });
            EXPECT_EQ(passes, 1);
            Step(1);
        }
        std::vector<TempoType> at[3];
        for (auto& [t, kind] : reports) {
            const int burst = std::abs(t - 1.0) < 0.02   ? 0
                              : std::abs(t - 1.1) < 0.02 ? 1
                              : std::abs(t - 1.4) < 0.02 ? 2
                                                         : -1;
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
    const std::pair<double, bool> hits[] = {{0.5, true},   {0.9, false}, {1.25, true}, {1.6, true},
                                            {2.05, false}, {2.6, true},  {3.1, false}};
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
            clip[from + i] +=
                env *
                (bass ? 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 47.0 * i / 48000.0)) : 1.5f * mid);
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
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(a[i], b[i], 0.5 / 30.0 + 0.5 / 144.0) << r << " " << i;
        }
}
