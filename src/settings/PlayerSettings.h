#pragma once

#include "settings/BeatSync.h"

namespace settings {

/// What the player chose on the settings panel, kept in the preferences.
///
/// The defaults: both volumes 1, a window (unless the player picked full screen), flashing as
/// the music drives it, the Tight beat detector (a player who chose Classic keeps it), no beat
/// offset.
struct PlayerSettings {
    static constexpr const char* kMusicVolumeKey = "SETTINGS_MUSIC_VOLUME";
    static constexpr const char* kEffectsVolumeKey = "SETTINGS_EFFECTS_VOLUME";
    static constexpr const char* kFullScreenKey = "SETTINGS_FULL_SCREEN";
    static constexpr const char* kReduceFlashingKey = "SETTINGS_REDUCE_FLASHING";
    static constexpr const char* kBeatSyncKey = "SETTINGS_BEAT_SYNC";
    static constexpr const char* kBeatOffsetKey = "SETTINGS_BEAT_OFFSET_MS";
    /// The beat offset's range and step, in milliseconds.
    static constexpr int kMaxBeatOffsetMs = 150;
    static constexpr int kBeatOffsetStepMs = 10;

    /// Gain of the music bus, 0..1.
    float musicVolume = 1.0f;
    /// Gain of the effects bus, 0..1.
    float effectsVolume = 1.0f;
    /// Full screen instead of a window.
    bool fullScreen = false;
    /// Fewer and dimmer beat flashes of the background (see FlashLimiter).
    bool reduceFlashing = false;
    /// How beats are found ("Beat sync").
    BeatSync beatSync = BeatSync::Tight;
    /// Milliseconds by which the player's sound arrives late (negative: early), a multiple of
    /// kBeatOffsetStepMs from −kMaxBeatOffsetMs to kMaxBeatOffsetMs ("Beat offset").
    int beatOffsetMs = 0;

    /// The stored settings; missing keys take the defaults, a volume outside 0..1 or not a
    /// number is logged and clamped (or reset to 1), an unknown beat sync is logged and read as
    /// Tight, a beat offset off the range or its steps is logged and moved to the nearest.
    static PlayerSettings Load();
    /// Stores the settings and writes the preferences file.
    void Save() const;
    /// Makes the settings take effect: bus volumes in the mixer, the full-screen request, and
    /// the beat choices that the beat detector reads every frame (Applied()). From then on the
    /// stored full-screen choice follows the window: when its state changes (F11, or a display
    /// that refused the switch) the new state is stored at the next frame start.
    void Apply() const;
    /// The settings most recently applied (the defaults before any).
    static const PlayerSettings& Applied();
    /// Save then Apply.
    void SaveAndApply() const {
        Save();
        Apply();
    }
    /// Loads and applies the stored settings (start-up).
    static void LoadAndApply() { Load().Apply(); }
    /// The stored "Reduce flashing" choice.
    static bool ReduceFlashing();
    /// The stored "Beat sync" and "Beat offset" choices (as Load reads them).
    static BeatSync StoredBeatSync();
    static int StoredBeatOffsetMs();

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace settings
