#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/OfflineAudioDevice.h"

using namespace engine;

TEST_F(AudioTest, PitchResamplesByLinearInterpolation) {
    // A ramp 0, 1, 2, ... read at half speed gives 0, 0.5, 1, 1.5, ...
    AudioSource* s = MakeSource();
    s->SetClip(MonoClip(4000, 48000, [](std::size_t i) { return static_cast<float>(i) / 4000.0f; }));
    s->pitch = 0.5f;
    s->Play();
    Step(1);
    ASSERT_EQ(device->out.size(), 1600u);
    for (std::size_t i : {0u, 1u, 2u, 3u, 101u, 799u}) EXPECT_NEAR(Left(i), 0.5f * i / 4000.0f, 1e-6f) << i;
    // Double speed skips every other sample, and a clip of another rate plays at its own speed.
    device->out.clear();
    s->pitch = 2.0f;
    s->Play();
    Step(1);
    EXPECT_NEAR(Left(10), 20.0f / 4000.0f, 1e-6f);
    device->out.clear();
    s->SetClip(MonoClip(4000, 24000, [](std::size_t i) { return static_cast<float>(i) / 4000.0f; }));
    s->pitch = 1.0f;
    s->Play();
    Step(1);
    EXPECT_NEAR(Left(11), 5.5f / 4000.0f, 1e-6f);
}

TEST_F(AudioTest, OneShotsOverlapAndScaleWithVolume) {
    AudioSource* s = MakeSource();
    s->volume = 0.5f;
    s->PlayOneShot(Constant(1000, 0.2f), 0.5f);
    s->PlayOneShot(Constant(400, 0.2f), 1.0f);
    EXPECT_EQ(s->oneShotCount(), 2u);
    EXPECT_FALSE(s->isPlaying());
    Step(1);
    // Both sound at first (0.5 × (0.1 + 0.2)); only the longer one after the short one ends.
    EXPECT_NEAR(Left(10), 0.15f, 1e-6f);
    EXPECT_NEAR(Left(500), 0.05f, 1e-6f);
    EXPECT_EQ(s->oneShotCount(), 1u);
    Step(1);
    EXPECT_EQ(s->oneShotCount(), 0u);
    EXPECT_FLOAT_EQ(Left(800 + 300), 0.0f);
}

TEST_F(AudioTest, MainVoiceEndsUnlessLoopingAndStopsOnNewClip) {
    AudioSource* s = MakeSource();
    auto clip = Constant(1000, 0.25f);
    s->SetClip(clip);
    s->Play();
    Step(1);
    EXPECT_TRUE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(Left(999), 0.25f);
    EXPECT_FLOAT_EQ(Left(1000), 0.0f);

    s->loop = true;
    s->Play();
    Step(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), (2400 % 1000) / 48000.0, 1e-9);
    // The same clip changes nothing; a different one stops the source.
    s->SetClip(clip);
    EXPECT_TRUE(s->isPlaying());
    s->SetClip(Constant(10, 0.1f));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SourcesOnInactiveObjectsAreNotMixed) {
    AudioSource* s = MakeSource();
    s->SetClip(Constant(48000, 0.5f));
    s->Play();
    s->gameObject()->SetActive(false);
    Step(1);
    EXPECT_FLOAT_EQ(Left(0), 0.0f);
    s->gameObject()->SetActive(true);
    Step(1);
    EXPECT_FLOAT_EQ(Left(800), 0.5f);
}

TEST_F(AudioTest, OutputDataIsReadAtTheAudiblePositionBehindTheDeviceLatency) {
    AudioSource* s = MakeSource();
    s->SetClip(MonoClip(48000, 48000, [](std::size_t i) { return static_cast<float>(i) / 48000.0f; }));
    s->Play();
    Step(4);
    std::vector<float> last(4);
    s->GetOutputData(last, 0);
    EXPECT_NEAR(last[3], 3199.0f / 48000.0f, 1e-6f);
    // With 1000 frames still queued in the device, the reads trail the mix by exactly that much.
    device->latency = 1000;
    s->GetOutputData(last, 1);
    EXPECT_NEAR(last[3], 2199.0f / 48000.0f, 1e-6f);
    EXPECT_NEAR(last[0], 2196.0f / 48000.0f, 1e-6f);
    // A display delay of 1/60 s reads 800 frames further ahead, but never past the newest mix.
    AudioMixer::Get().SetDisplayDelay(1.0 / 60.0);
    s->GetOutputData(last, 0);
    EXPECT_NEAR(last[3], 2999.0f / 48000.0f, 1e-6f);
    device->latency = 500;
    s->GetOutputData(last, 0);
    EXPECT_NEAR(last[3], 3199.0f / 48000.0f, 1e-6f);
    AudioMixer::Get().SetDisplayDelay(0.0);
    // Before anything was mixed the reads are silence, not garbage.
    device->latency = 3000;
    std::vector<float> early(400);
    s->GetOutputData(early, 0);
    EXPECT_FLOAT_EQ(early[0], 0.0f);
    EXPECT_NEAR(early[399], 199.0f / 48000.0f, 1e-6f);
}

TEST(OfflineAudioDevice, MixesEachFramesShareCarryingFractions) {
    struct Case {
        int rate;
        long long frames;
        std::size_t total;
    };
    for (Case c : {Case{48000, 60, 48000}, Case{44100, 60, 44100}, Case{44100, 7, 5145}, Case{22050, 1, 367}}) {
        OfflineAudioDevice d(c.rate);
        std::size_t total = 0;
        for (long long f = 0; f < c.frames; ++f) total += d.FramesWanted(1.0 / 60.0);
        EXPECT_EQ(total, c.total) << c.rate;
    }
    OfflineAudioDevice d(48000);
    EXPECT_EQ(d.FramesWanted(1.0 / 60.0), 800u);
    EXPECT_EQ(d.LatencyFrames(), 0u);
}
