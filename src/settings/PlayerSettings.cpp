#include "settings/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Screen.h"

namespace settings {
namespace {
using engine::Prefs;

float StoredVolume(const char* key) {
    float v = Prefs::GetFloat(key, 1.0f);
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
}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings s;
    s.musicVolume = StoredVolume(kMusicVolumeKey);
    s.effectsVolume = StoredVolume(kEffectsVolumeKey);
    s.fullScreen = Prefs::GetInt(kFullScreenKey, 0) != 0;
    s.reduceFlashing = ReduceFlashing();
    return s;
}

void PlayerSettings::Save() const {
    Prefs::SetFloat(kMusicVolumeKey, std::clamp(musicVolume, 0.0f, 1.0f));
    Prefs::SetFloat(kEffectsVolumeKey, std::clamp(effectsVolume, 0.0f, 1.0f));
    Prefs::SetInt(kFullScreenKey, fullScreen ? 1 : 0);
    Prefs::SetInt(kReduceFlashingKey, reduceFlashing ? 1 : 0);
    Prefs::Save();
}

void PlayerSettings::Apply() const {
    auto& mixer = engine::AudioMixer::Get();
    mixer.SetGroupVolume(engine::AudioGroup::Music, musicVolume);
    mixer.SetGroupVolume(engine::AudioGroup::Effects, effectsVolume);
    if (fullScreen != engine::Screen::fullScreen()) engine::Screen::SetFullScreen(fullScreen);
}

bool PlayerSettings::ReduceFlashing() { return Prefs::GetInt(kReduceFlashingKey, 0) != 0; }

}  // namespace settings
