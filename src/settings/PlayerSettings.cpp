/*
 * Carries the player's settings between the stored preferences, a plain value object and the
 * running game. Load and the Stored functions repair bad values as they read them, and Save writes
 * them back within range. Save does not change the running game, and Apply does not store anything
 * itself. Apply keeps a shared copy, sets the mixer and the window, and starts a watcher that
 * stores later full-screen changes.
 */
#include "settings/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ClearedWithWorld.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Screen.h"

namespace settings {
namespace {
using engine::Prefs;

float StoredVolume(const char* key) {
    float v = Prefs::GetFloat(key, 1.0f);
    // Tested before the range, because comparisons with NaN are false and it would pass the check
    // below as a valid volume.
    if (!std::isfinite(v)) {
        engine::Log::Warning(std::string("Preference ") + key + " is not a number; 1 is used");
        return 1.0f;
    }
    if (v < 0.0f || v > 1.0f) {
        float clamped = std::clamp(v, 0.0f, 1.0f);
        engine::Log::Warning(std::string("Preference ") + key + " = " + std::to_string(v) + " lies outside 0..1; " +
                             std::to_string(clamped) + " is used");
        return clamped;
    }
    return v;
}
// The nearest offset of whole steps within the range.
int SteppedBeatOffset(int ms) {
    const long step = PlayerSettings::kBeatOffsetStepMs;
    const long clamped = std::clamp<long>(ms, -PlayerSettings::kMaxBeatOffsetMs, PlayerSettings::kMaxBeatOffsetMs);
    // Halves round away from zero: 44 gives 40, 45 gives 50 and -45 gives -50. Clamping first
    // keeps 200 at 150.
    return static_cast<int>(std::lround(static_cast<double>(clamped) / step) * step);
}

// Keeps the stored full-screen choice what the window shows: a change of the window's state
// (F11, or a switch the display refused) is stored at the next frame start, after the platform's
// poll that reported it. Installed once; it watches changes only, so stored values nobody
// applied are left alone.
void FollowTheWindow() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Starts from the window's state at installation, so only changes after that point count.
    static bool seen = engine::Screen::fullScreen();
    engine::World::Get().AddSystem(engine::FramePhase::Poll, [] {
        const bool on = engine::Screen::fullScreen();
        if (on == seen) return;
        seen = on;
        // Keeps the shared copy that Applied returns in line with the window, even when the stored
        // choice already matches and nothing is written.
        engine::ClearedWithWorld<PlayerSettings>().fullScreen = on;
        if ((Prefs::GetInt(PlayerSettings::kFullScreenKey, 0) != 0) == on) return;
        Prefs::SetInt(PlayerSettings::kFullScreenKey, on ? 1 : 0);
        Prefs::Save();
    });
    // A cleared world is back to a window.
    engine::World::Get().AddClearHook([] { seen = false; });
}
}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings s;
    s.musicVolume = StoredVolume(kMusicVolumeKey);
    s.effectsVolume = StoredVolume(kEffectsVolumeKey);
    s.fullScreen = Prefs::GetInt(kFullScreenKey, 0) != 0;
    s.reduceFlashing = ReduceFlashing();
    s.beatSync = StoredBeatSync();
    s.beatOffsetMs = StoredBeatOffsetMs();
    return s;
}

void PlayerSettings::Save() const {
    Prefs::SetFloat(kMusicVolumeKey, std::clamp(musicVolume, 0.0f, 1.0f));
    Prefs::SetFloat(kEffectsVolumeKey, std::clamp(effectsVolume, 0.0f, 1.0f));
    Prefs::SetInt(kFullScreenKey, fullScreen ? 1 : 0);
    Prefs::SetInt(kReduceFlashingKey, reduceFlashing ? 1 : 0);
    Prefs::SetInt(kBeatSyncKey, static_cast<int>(beatSync));
    Prefs::SetInt(kBeatOffsetKey, SteppedBeatOffset(beatOffsetMs));
    Prefs::Save();
}

// Reflects the last Apply plus later window changes, and goes back to the defaults when the world
// is cleared.
const PlayerSettings& PlayerSettings::Applied() {
    return engine::ClearedWithWorld<PlayerSettings>();
}

void PlayerSettings::Apply() const {
    engine::ClearedWithWorld<PlayerSettings>() = *this;
    auto& mixer = engine::AudioMixer::Get();
    mixer.SetGroupVolume(engine::AudioGroup::Music, musicVolume);
    mixer.SetGroupVolume(engine::AudioGroup::Effects, effectsVolume);
    // The switch is requested before the watcher is first installed, so the watcher's starting
    // state is read after it and not before.
    if (fullScreen != engine::Screen::fullScreen()) engine::Screen::SetFullScreen(fullScreen);
    FollowTheWindow();
}

bool PlayerSettings::ReduceFlashing() {
    // Read from the preferences on each call, so a stored change counts without an Apply.
    return Prefs::GetInt(kReduceFlashingKey, 0) != 0;
}

BeatSync PlayerSettings::StoredBeatSync() {
    // A player who never chose has no key: Tight.
    const int v = Prefs::GetInt(kBeatSyncKey, static_cast<int>(BeatSync::Tight));
    // Just the stored value for Classic selects it; an unknown number is logged and falls through
    // to Tight.
    if (v == static_cast<int>(BeatSync::Classic)) return BeatSync::Classic;
    if (v != static_cast<int>(BeatSync::Tight))
        engine::Log::Warning(std::string("Preference ") + kBeatSyncKey + " = " + std::to_string(v) +
                             " is neither 0 (Classic) nor 1 (Tight); Tight is used");
    return BeatSync::Tight;
}

int PlayerSettings::StoredBeatOffsetMs() {
    const int v = Prefs::GetInt(kBeatOffsetKey, 0);
    const int stepped = SteppedBeatOffset(v);
    if (stepped != v)
        engine::Log::Warning(std::string("Preference ") + kBeatOffsetKey + " = " + std::to_string(v) +
                             " is not a step of 10 from -150 to 150; " + std::to_string(stepped) + " is used");
    return stepped;
}

}  // namespace settings
