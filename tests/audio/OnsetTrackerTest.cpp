#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "audio/BassSpectrum.h"
#include "audio/BeatDetector.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

using namespace audio;

namespace {
constexpr double kRate = 48000.0;
constexpr double kPi = std::numbers::pi;

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// A bass note: three harmonics of `hz`, 10 ms attack, a slow decay (a plucked string) and a
// 60 ms release at its end (a shorter one, less than a period, ends in a click of its own).
void AddNote(std::vector<float>& out, double at, double length, double hz, double gain = 0.35) {
    const auto from = static_cast<std::size_t>(at * kRate), count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && from + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min({1.0, t / 0.01, (length - t) / 0.06}) * std::exp(-t / 1.5);
        const double x =
            std::sin(2 * kPi * hz * t) + 0.5 * std::sin(4 * kPi * hz * t) + 0.25 * std::sin(6 * kPi * hz * t);
        out[from + i] += static_cast<float>(gain * env * x);
    }
}

// A kick: a sine falling from 150 to 45 Hz, 2 ms rise, 150 ms decay, faded out over its last 30 ms.
void AddKick(std::vector<float>& out, double at, double gain = 0.8) {
    const auto from = static_cast<std::size_t>(at * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.3 * kRate) && from + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (45.0 + 105.0 * std::exp(-t / 0.03)) / kRate;
        out[from + i] += static_cast<float>(gain * std::min({1.0, t / 0.002, (0.3 - t) / 0.03}) * std::exp(-t / 0.15) *
                                            std::sin(phase));
    }
}

// A snare: noise of about 300-4000 Hz (the difference of two one-pole low-passes) and a 190 Hz body.
void AddSnare(std::vector<float>& out, double at, std::uint32_t seed) {
    const auto from = static_cast<std::size_t>(at * kRate);
    double low = 0.0, lower = 0.0;
    const double aLow = std::exp(-2 * kPi * 4000.0 / kRate), aLower = std::exp(-2 * kPi * 300.0 / kRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.2 * kRate) && from + i < out.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double n = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        low = (1 - aLow) * n + aLow * low;
        lower = (1 - aLower) * low + aLower * lower;
        const double t = static_cast<double>(i) / kRate;
        const double body = 0.5 * std::sin(2 * kPi * 190.0 * t) * std::exp(-t / 0.04);
        out[from + i] +=
            static_cast<float>(0.45 * std::min(1.0, t / 0.001) * std::exp(-t / 0.06) * (2.5 * (low - lower) + body));
    }
}

// A bass line of legato notes of `step` seconds from 0.5 s (55, 41, 49 and 65 Hz in turn) to `end`.
void AddBassLine(std::vector<float>& out, double step, double end) {
    const double notes[] = {55.0, 41.2, 49.0, 65.4};
    int n = 0;
    for (double t = 0.5; t + step <= end; t += step, ++n) AddNote(out, t, step, notes[n % 4]);
}

std::string List(const std::vector<double>& times) {
    std::string text;
    for (double t : times) text += std::to_string(t).substr(0, 5) + " ";
    return text;
}

struct Report {
    double seconds;
    TempoType kind;
};

class OnsetTrackerTest : public TestWorld {
protected:
    // Plays the clip through a Tight detector at `fps` frames a second; the song position of
    // every report.
    std::vector<Report> Play(const std::vector<float>& clip, double fps = 60.0) {
        auto* go = Create("music");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetClip(std::make_shared<engine::AudioClip>("clip", 1, static_cast<int>(kRate), clip));
        source->Play();
        BeatDetector d;
        d.Setup(static_cast<float>(kRate), engine::Time::time());
        d.mode = settings::BeatSync::Tight;
        std::vector<Report> reports;
        const int frames = static_cast<int>(static_cast<double>(clip.size()) / kRate * fps);
        for (int frame = 0; frame < frames; ++frame) {
            d.RunFrame(source, engine::Time::time(), [&](TempoType k) { reports.push_back({source->time(), k}); });
            Step(1, 1.0 / fps);
        }
        engine::Destroy(go);
        Step(1);
        return reports;
    }
    static std::vector<double> Of(const std::vector<Report>& reports, TempoType kind) {
        std::vector<double> times;
        for (const Report& r : reports)
            if (r.kind == kind) times.push_back(r.seconds);
        return times;
    }
    // How many of `onsets` have a report within `tolerance`, each report used once; the mean
    // time from onset to its report.
    static std::pair<std::size_t, double> Matched(std::vector<double> reports, const std::vector<double>& onsets,
                                                  double tolerance = 0.05) {
        std::size_t matched = 0;
        double offset = 0.0;
        for (double onset : onsets) {
            auto best = std::min_element(reports.begin(), reports.end(), [onset](double a, double b) {
                return std::abs(a - onset) < std::abs(b - onset);
            });
            if (best == reports.end() || std::abs(*best - onset) > tolerance) continue;
            ++matched;
            offset += *best - onset;
            reports.erase(best);
        }
        return {matched, matched ? offset / static_cast<double>(matched) : NAN};
    }
};
}  // namespace

// The bass spectrum's bins are 11.7 Hz wide at 48000 Hz: 41 and 55 Hz peak in bins of their own,
// and a 2 kHz tone is filtered out before the samples are thinned.
TEST(BassSpectrum, ResolvesLowNotesAndKeepsHigherOnesOut) {
    auto peak = [](double hz) {
        BassSpectrum bass;
        bass.Setup(static_cast<float>(kRate));
        std::vector<float> frames(BassSpectrum::kWindow * BassSpectrum::kDecimation * 2);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<float>(0.5 * std::sin(2 * kPi * hz * static_cast<double>(i) / kRate));
        bass.Feed(frames.data(), static_cast<int>(frames.size()));
        std::vector<float> bins(BassSpectrum::kWindow / 2);
        bass.Read(bins.data());
        const auto top = std::max_element(bins.begin(), bins.end());
        return std::pair{static_cast<int>(top - bins.begin()), *top};
    };
    EXPECT_NEAR(BassSpectrum().binHz(), 11.72f, 0.01f);
    const auto [low, lowLevel] = peak(41.2);
    const auto [mid, midLevel] = peak(55.0);
    EXPECT_EQ(low, 4);
    EXPECT_EQ(mid, 5);
    // A full sine reads about a quarter at its peak (as SpectrumReader scales it), 2 kHz far less.
    EXPECT_GT(lowLevel, 0.15f);
    EXPECT_GT(midLevel, 0.15f);
    EXPECT_LT(peak(2000.0).second, 0.01f * midLevel);
}

// A held bass note gives no bass beat while it is held: at most one where it starts (a 10 ms
// attack after silence is a sharp start). A bass line without drums gives fewer bass beats than
// it has notes.
TEST_F(OnsetTrackerTest, HeldBassNotesGiveNoBassBeatsWhileTheyAreHeld) {
    std::vector<float> held = Silence(4.0);
    AddNote(held, 0.5, 3.0, 55.0);
    const std::vector<double> bass = Of(Play(held), TempoType::bass);
    EXPECT_LE(bass.size(), 1u) << List(bass);
    for (double t : bass) EXPECT_NEAR(t, 0.5, 0.03);
    std::vector<float> line = Silence(6.0);
    AddBassLine(line, 0.5, 5.5);
    const std::vector<double> lineBass = Of(Play(line), TempoType::bass);
    EXPECT_LT(lineBass.size(), 10u) << List(lineBass);
}

// Kicks through that bass line, on its note changes and between them: each is a bass beat, on
// time, and the line adds at most one of its own.
TEST_F(OnsetTrackerTest, KicksUnderABassLineAreBassBeatsOnTime) {
    std::vector<float> clip = Silence(6.0);
    AddBassLine(clip, 0.5, 5.5);
    std::vector<double> kicks;
    for (double t = 0.75; t < 5.3; t += 0.375) kicks.push_back(t);  // every third one on a change
    for (double k : kicks) AddKick(clip, k);
    const std::vector<double> bass = Of(Play(clip), TempoType::bass);
    const auto [matched, offset] = Matched(bass, kicks);
    EXPECT_GE(matched + 1, kicks.size()) << matched << " of " << kicks.size();
    EXPECT_LE(bass.size(), kicks.size() + 1) << List(bass);
    EXPECT_LE(std::abs(offset), 0.012) << offset;
}

// A snare alone is a mid beat, never a bass one (its 190 Hz body is above the bass range).
TEST_F(OnsetTrackerTest, ALoneSnareIsMidNotBass) {
    std::vector<float> clip = Silence(5.0);
    std::vector<double> snares;
    for (double t = 0.5; t < 4.6; t += 0.6) snares.push_back(t);
    for (std::size_t i = 0; i < snares.size(); ++i) AddSnare(clip, snares[i], 7u + static_cast<std::uint32_t>(i));
    const std::vector<Report> reports = Play(clip);
    EXPECT_TRUE(Of(reports, TempoType::bass).empty()) << List(Of(reports, TempoType::bass));
    EXPECT_EQ(Matched(Of(reports, TempoType::mid), snares).first, snares.size());
    EXPECT_EQ(Of(reports, TempoType::mid).size(), snares.size());
}

// What is found is read ahead of the heard sample in hops of the song, so 30, 60 or 144 frames a
// second change only the frame each report lands in (within half a frame of the same time).
TEST_F(OnsetTrackerTest, KicksThroughABassLineAreTheSameAtAnyFrameRate) {
    std::vector<float> clip = Silence(5.0);
    AddBassLine(clip, 0.5, 4.5);
    for (double t = 0.7; t < 4.2; t += 0.45) AddKick(clip, t);
    for (double t = 0.9; t < 4.2; t += 0.9) AddSnare(clip, t, 3u);
    const std::vector<Report> base = Play(clip, 60.0);
    ASSERT_GE(Of(base, TempoType::bass).size(), 7u);
    for (double fps : {30.0, 144.0}) {
        const std::vector<Report> other = Play(clip, fps);
        for (TempoType kind : {TempoType::bass, TempoType::mid, TempoType::high}) {
            const std::vector<double> a = Of(base, kind), b = Of(other, kind);
            ASSERT_EQ(a.size(), b.size()) << fps << " " << TempoName(kind);
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(a[i], b[i], 0.5 / 60.0 + 0.5 / fps) << fps << " " << i;
        }
    }
}
