/*
 * Checks that the player's music and effects volumes each scale their own part of the mixed sound.
 * Build wires a sound manager to constant clips, the tests apply PlayerSettings and step the
 * engine, and LastFrameLevel averages what reached the fake device. Constant signals make the
 * expected level plain arithmetic: music and effects simply add up.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "../engine/AudioFixture.h"
#include "audio/SoundManager.h"
#include "base/EventManager.h"
#include "base/ObjectPooling.h"
#include "settings/PlayerSettings.h"

using namespace base;

using engine::AudioSource;

namespace {
// The run's sound manager playing a steady music level, with the player's volumes applied.
class VolumeMixTest : public AudioTest {
protected:
    void Build() {
        // Created inactive, so that the sources and clips are in place before SetActive wakes the
        // manager.
        auto* go = engine::GameObject::Create("SoundManager", nullptr, false);
        music = go->AddComponent<AudioSource>();
        fx = go->AddComponent<AudioSource>();
        auto* point = go->AddComponent<AudioSource>();
        auto* sm = go->AddComponent<audio::SoundManager>();
        sm->audioSourceMusic = music;
        sm->audioSourceFX = fx;
        sm->audioSourceFXPoint = point;
        sm->musicGame = Constant(48000 * 10, kMusicLevel);
        // Effects play at half volume: 0.2 is heard as 0.1.
        sm->soundJump = Constant(4800, 0.2f);
        sm->soundFail = Constant(4800, 0.2f);
        sm->soundCoin = Constant(4800, 0.2f);
        go->SetActive(true);
    }
    // Mean of the left channel over the last mixed frame (800 samples).
    float LastFrameLevel() const {
        // Left and right samples alternate in out, so half its size is the length of one channel.
        // At least one frame must have been mixed before this call, or n - 800 wraps around.
        const std::size_t n = device->out.size() / 2;
        float sum = 0.0f;
        for (std::size_t i = n - 800; i < n; ++i) sum += Left(i);
        return sum / 800.0f;
    }
    static constexpr float kMusicLevel = 0.1f;
    AudioSource* music = nullptr;
    AudioSource* fx = nullptr;
};
}  // namespace

TEST_F(VolumeMixTest, MusicAndEffectsVolumesScaleTheirOwnShareOfTheOutput) {
    struct Case {
        float music;
        float effects;
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 0.3f}, Case{0.0f, 0.6f}, Case{0.2f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", effects " << c.effects);
        // Each case starts from an empty world, so that sources of the case before do not add to
        // the level.
        engine::World::Get().Clear();
        device->out.clear();
        settings::PlayerSettings{c.music, c.effects, false, false}.Apply();
        Build();
        Step(2);
        EXPECT_NEAR(LastFrameLevel(), kMusicLevel * c.music, 1e-5f);
        EventManager::DOPlayerJumpEvent();
        Step(1);
        // For music 1.0 and effects 0.3 this expects 0.1 + 0.03 = 0.13. The 4800-sample jump clip
        // outlasts the 800-sample frame, so the mean covers sound throughout.
        EXPECT_NEAR(LastFrameLevel(), kMusicLevel * c.music + 0.1f * c.effects, 1e-5f);
        // The music source's own output, which the beat detector reads, ignores the bus volume.
        std::vector<float> heard(256);
        music->GetOutputData(heard, 0);
        EXPECT_NEAR(heard.back(), kMusicLevel, 1e-6f);
    }
}

TEST_F(VolumeMixTest, PooledObjectSoundsFollowTheEffectsVolume) {
    settings::PlayerSettings{1.0f, 0.25f, false, false}.Apply();
    auto* coin = Create("PooledCoin");
    auto* source = coin->AddComponent<AudioSource>();
    source->SetClip(Constant(4800, 0.4f));
    ObjectPooling::PlaySound(coin);
    Step(1);
    EXPECT_EQ(source->group, engine::AudioGroup::Effects);
    // A pooled sound is not halved as the manager's effects are: 0.4 * 0.25 = 0.1.
    EXPECT_NEAR(LastFrameLevel(), 0.4f * 0.25f, 1e-5f);
}
