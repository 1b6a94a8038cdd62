/*
 * Checks how player settings travel between the preferences store, a plain settings value and the
 * running engine. Load builds a value from the stored keys and mends what is out of range, Save
 * writes it back, and Apply pushes volumes to the mixer, the screen mode to the window and the
 * whole value to what Applied returns. Preferences, mixer and screen are shared by the process, so
 * the order of resets, loads and clears within a test matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Screen.h"
#include "settings/PlayerSettings.h"

using engine::AudioGroup;
using engine::AudioMixer;
using engine::Prefs;
using engine::Screen;
using settings::PlayerSettings;

namespace {
class PlayerSettingsTest : public TestWorld {};
}  // namespace

TEST_F(PlayerSettingsTest, DefaultsLeaveVolumesWindowAndFlashingAsTheyWere) {
    PlayerSettings s = PlayerSettings::Load();
    EXPECT_EQ(s, PlayerSettings{});
    EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.effectsVolume, 1.0f);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_FALSE(s.reduceFlashing);
    // A player who never chose a beat sync gets Tight.
    EXPECT_EQ(s.beatSync, settings::BeatSync::Tight);
    s.Apply();
    EXPECT_FLOAT_EQ(AudioMixer::Get().groupVolume(AudioGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::Get().groupVolume(AudioGroup::Effects), 1.0f);
    // Nothing asks the window to change: it stays a window.
    bool on = true;
    EXPECT_FALSE(Screen::TakeFullScreenRequest(on));
    EXPECT_FALSE(Screen::fullScreen());
    // Loading and applying stores nothing.
    EXPECT_FALSE(Prefs::HasKey(PlayerSettings::kMusicVolumeKey));
}

TEST_F(PlayerSettingsTest, SavedSettingsComeBackFromThePreferencesFile) {
    TempDir dir;
    const std::string path = dir / "prefs.json";
    Prefs::Load(path);
    // The braces fill music, effects, full screen and reduce flashing in that order; beat sync and
    // offset keep their defaults, and the comparison after reloading covers them too.
    PlayerSettings chosen{0.3f, 0.7f, true, true};
    chosen.Save();
    // A new launch: the file is all that is left.
    Prefs::Reset();
    Prefs::Load(path);
    EXPECT_EQ(PlayerSettings::Load(), chosen);
    EXPECT_TRUE(PlayerSettings::ReduceFlashing());
    PlayerSettings::LoadAndApply();
    EXPECT_FLOAT_EQ(AudioMixer::Get().groupVolume(AudioGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(AudioMixer::Get().groupVolume(AudioGroup::Effects), 0.7f);
    // Starts as the opposite of the expected answer, so a true here can only have been written by
    // the request.
    bool on = false;
    ASSERT_TRUE(Screen::TakeFullScreenRequest(on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(Screen::fullScreen());
}

// Both ends of 0 to 1 are valid: a stored 0 is silence and passes without a warning, while -2 is
// raised to 0 and 7 lowered to 1, each with one.
TEST_F(PlayerSettingsTest, StoredVolumesOutsideTheRangeAreClampedAndLogged) {
    struct Case {
        float stored;
        float used;
        bool warned;
    };
    const Case cases[] = {
        {0.25f, 0.25f, false},
        {0.0f, 0.0f, false},
        {7.0f, 1.0f, true},
        {-2.0f, 0.0f, true},
        // The largest float (the preferences refuse to hold an infinity at all).
        {std::numeric_limits<float>::max(), 1.0f, true},
    };
    for (const Case& c : cases) {
        // Logs pile up across cases, so without this an earlier warning would count for a later
        // valid volume.
        logs.clear();
        Prefs::SetFloat(PlayerSettings::kMusicVolumeKey, c.stored);
        EXPECT_FLOAT_EQ(PlayerSettings::Load().musicVolume, c.used) << c.stored;
        EXPECT_EQ(Logged(engine::LogLevel::Warning, PlayerSettings::kMusicVolumeKey), c.warned) << c.stored;
    }
    // A key of another kind (a text, say) is not a volume: the default holds.
    Prefs::SetString(PlayerSettings::kEffectsVolumeKey, "loud");
    EXPECT_FLOAT_EQ(PlayerSettings::Load().effectsVolume, 1.0f);
}

TEST_F(PlayerSettingsTest, BusVolumesRefuseNonNumbersAndResetWithTheWorld) {
    AudioMixer& mixer = AudioMixer::Get();
    mixer.SetGroupVolume(AudioGroup::Music, 0.4f);
    // Not a number has no nearest valid volume, so the bus keeps its 0.4; the finite 3 below is
    // clamped to 1 instead.
    mixer.SetGroupVolume(AudioGroup::Music, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(mixer.groupVolume(AudioGroup::Music), 0.4f);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Bus volume"));
    mixer.SetGroupVolume(AudioGroup::Effects, 3.0f);
    EXPECT_FLOAT_EQ(mixer.groupVolume(AudioGroup::Effects), 1.0f);
    engine::World::Get().Clear();
    EXPECT_FLOAT_EQ(mixer.groupVolume(AudioGroup::Music), 1.0f);
}

TEST_F(PlayerSettingsTest, StoredBeatChoicesAreReadBackAndOddValuesAreLoggedAndMended) {
    struct Case {
        int sync, offset;
        settings::BeatSync wantSync;
        int wantOffset;
        bool warned;
    };
    // Offsets go to the nearest ten, then stay within 150 either way: 45 becomes 50 and 400
    // becomes 150. An unknown sync of 7 falls back to Tight.
    for (Case c :
         {Case{1, 40, settings::BeatSync::Tight, 40, false}, Case{0, -150, settings::BeatSync::Classic, -150, false},
          Case{7, 0, settings::BeatSync::Tight, 0, true}, Case{1, 45, settings::BeatSync::Tight, 50, true},
          Case{0, 400, settings::BeatSync::Classic, 150, true},
          Case{0, -1000000, settings::BeatSync::Classic, -150, true}}) {
        logs.clear();
        Prefs::SetInt(PlayerSettings::kBeatSyncKey, c.sync);
        Prefs::SetInt(PlayerSettings::kBeatOffsetKey, c.offset);
        PlayerSettings s = PlayerSettings::Load();
        EXPECT_EQ(s.beatSync, c.wantSync) << c.sync;
        EXPECT_EQ(s.beatOffsetMs, c.wantOffset) << c.offset;
        // Either key may be the cause: 7 with offset 0 warns for the sync alone, 1 with 45 for the
        // offset alone.
        EXPECT_EQ(!logs.empty(), c.warned) << c.sync << " " << c.offset;
        // What is applied is what the beat detector reads; the world's end drops it.
        s.Apply();
        EXPECT_EQ(PlayerSettings::Applied(), s);
    }
    // The last case left Classic and -150 applied, so equality with the defaults shows that
    // clearing dropped them.
    engine::World::Get().Clear();
    EXPECT_EQ(PlayerSettings::Applied(), PlayerSettings{});
}
