#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/ClassicBeatDetector.h"

using namespace audio;

using audio::ClassicBeatDetector;

namespace {
std::unique_ptr<ClassicBeatDetector> Layout(float rate) {
    auto d = std::make_unique<ClassicBeatDetector>();
    d->Setup(rate, 0.0f);
    return d;
}

// A detector at 48000 Hz whose spectra are set by hand.
struct Hand {
    std::unique_ptr<ClassicBeatDetector> d = std::make_unique<ClassicBeatDetector>();
    Hand() { d->Setup(48000.0f, -1.0f); }
    int Pass(float now) {
        d->ComputeBandEnergies();
        d->DetectOnsets(now);
        return d->BeatFlags();
    }
};
}  // namespace

TEST(ClassicBeatDetectorLayout, BandCountFollowsTheOutputRate) {
    struct Case {
        float rate;
        int octaves, bands;
    };
    for (Case c : {Case{8000, 7, 21}, Case{11025, 7, 21}, Case{16000, 8, 24}, Case{22050, 8, 24}, Case{24000, 8, 24},
                   Case{32000, 9, 27}, Case{44100, 9, 27}, Case{48000, 9, 27}, Case{96000, 10, 30}, Case{4000, 7, 21},
                   Case{2000, 7, 21}}) {
        auto d = Layout(c.rate);
        EXPECT_EQ(d->octaveCount(), c.octaves) << c.rate;
        EXPECT_EQ(d->bandCount(), c.bands) << c.rate;
    }
}

TEST(ClassicBeatDetectorLayout, TwentySevenBandsCoverTheLowerHalfOfTheBins) {
    const int expected[27][2] = {{0, 0},     {0, 1},     {1, 2},     {2, 2},     {2, 3},     {3, 4},    {4, 5},
                                 {5, 6},     {6, 8},     {8, 10},    {10, 13},   {13, 16},   {16, 21},  {21, 26},
                                 {26, 32},   {32, 42},   {42, 53},   {53, 64},   {64, 85},   {85, 106}, {106, 128},
                                 {128, 170}, {170, 213}, {213, 256}, {256, 341}, {341, 426}, {426, 511}};
    // Each band reads the mean of its bins: a spectrum whose value is its bin index makes the
    // band's energy the mean of its two edges.
    auto d = Layout(48000.0f);
    for (int k = 0; k < 1024; ++k) d->spectrumLeft[k] = d->spectrumRight[k] = static_cast<float>(k);
    d->ComputeBandEnergies();
    for (int b = 0; b < 27; ++b)
        EXPECT_FLOAT_EQ(d->bandEnergy[b], 0.5f * (expected[b][0] + expected[b][1])) << "band " << b;
    // The louder channel wins, channel 1 on a tie.
    d->spectrumRight[300] = 10000.0f;
    d->ComputeBandEnergies();
    EXPECT_GT(d->bandEnergy[24], 0.5f * (256 + 341));
}

TEST(ClassicBeatDetectorHelpers, BinOfFrequencyAndAtLeastFiredEdges) {
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 0.0f), 0);
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 23.43f), 0);
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 23.44f), 0);
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 46.875f), 1);
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 23976.6f), 511);
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 12000.0f), 256);
    EXPECT_EQ(ClassicBeatDetector::BinOfFrequency(48000, 1024, 23975.0f), 511);
    bool ees[50] = {};
    ees[3] = ees[5] = true;
    EXPECT_TRUE(ClassicBeatDetector::AtLeastFired(ees, 3, 5, 2));
    EXPECT_FALSE(ClassicBeatDetector::AtLeastFired(ees, 3, 5, 3));
    EXPECT_FALSE(ClassicBeatDetector::AtLeastFired(ees, 4, 4, 1));
    EXPECT_TRUE(ClassicBeatDetector::AtLeastFired(ees, 6, 2, 0));
    EXPECT_FALSE(ClassicBeatDetector::AtLeastFired(ees, 6, 2, 1));
}

TEST(ClassicBeatDetectorRules, ExactKindsAndMixedPasses) {
    struct Case {
        std::vector<int> bands;
        int result;
    };
    for (const Case& c : {Case{{1, 4}, 1}, Case{{2}, 0}, Case{{3, 5, 24}, 5}, Case{{9, 10, 11, 12}, 2},
                          Case{{8, 15, 22}, 4}, Case{{9, 10, 11}, 0}, Case{{25}, 4}}) {
        bool ees[50] = {};
        for (int b : c.bands) ees[b] = true;
        int r = ClassicBeatDetector::RuleFlags(27, ees);
        EXPECT_EQ(r, c.result) << c.bands.size() << " bands from " << c.bands[0];
    }
    // 24 and 30 bands move the mid and high ranges.
    bool ees[50] = {};
    ees[18] = true;
    EXPECT_EQ(ClassicBeatDetector::RuleFlags(24, ees) & 4, 4);
    EXPECT_EQ(ClassicBeatDetector::RuleFlags(27, ees) & 4, 0);
    ees[18] = false;
    for (int b : {8, 9, 10, 11}) ees[b] = true;
    EXPECT_EQ(ClassicBeatDetector::RuleFlags(30, ees) & 2, 0);
    ees[12] = true;
    EXPECT_EQ(ClassicBeatDetector::RuleFlags(30, ees) & 2, 2);
}

TEST(ClassicBeatDetectorHistory, SharedCursorAdvancesOncePerEvaluatedBand) {
    Hand h;
    h.Pass(1.0f);
    EXPECT_EQ(h.d->historyCursor, 26);
    EXPECT_EQ(h.d->filledCells, 26);
    h.Pass(2.0f);
    EXPECT_EQ(h.d->historyCursor, 9);
    EXPECT_EQ(h.d->filledCells, 43);
    EXPECT_FALSE(h.d->fired[0]);
}

TEST(ClassicBeatDetectorHistory, SteadyToneInBandThreeFiresUntilItFillsHalfTheHistory) {
    Hand h;
    // Warm the history up with silence until all 43 cells of every row are 0.
    for (int i = 0; i < 50; ++i) h.Pass(static_cast<float>(i));
    // Band 3 reads bin 2 only (bins 2-2); its neighbours share that bin, so only band 3 is checked.
    h.d->spectrumLeft[2] = h.d->spectrumRight[2] = 0.01f;
    int fired = 0;
    float now = 100.0f;
    for (int pass = 0; pass < 60; ++pass, now += 0.06f) {
        h.Pass(now);
        if (h.d->fired[3]) ++fired;
        if (pass == 0) {
            EXPECT_TRUE(h.d->fired[3]);
        }
    }
    // x > 2E holds while fewer than 21.5 of the 43 cells hold x: passes 1 to 22 fire.
    EXPECT_EQ(fired, 22);
    // Within the 0.05 s dead time nothing fires, however loud.
    Hand fresh;
    for (int i = 0; i < 50; ++i) fresh.Pass(static_cast<float>(i));
    fresh.d->spectrumLeft[2] = fresh.d->spectrumRight[2] = 0.01f;
    fresh.Pass(100.0f);
    EXPECT_TRUE(fresh.d->fired[3]);
    fresh.Pass(100.04f);
    EXPECT_FALSE(fresh.d->fired[3]);
    // Quiet tones under the floor never fire.
    Hand quiet;
    quiet.d->spectrumLeft[2] = quiet.d->spectrumRight[2] = 0.002f;
    quiet.Pass(1.0f);
    EXPECT_FALSE(quiet.d->fired[3]);
}
