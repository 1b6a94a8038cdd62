#pragma once

namespace settings {

/// What the player chose on the settings panel, kept in the preferences.
///
/// The defaults leave the game as it always was: both volumes 1, a window (unless the player
/// picked full screen), flashing as the music drives it.
struct PlayerSettings {
    static constexpr const char* kMusicVolumeKey = "SETTINGS_MUSIC_VOLUME";
    static constexpr const char* kEffectsVolumeKey = "SETTINGS_EFFECTS_VOLUME";
    static constexpr const char* kFullScreenKey = "SETTINGS_FULL_SCREEN";
    static constexpr const char* kReduceFlashingKey = "SETTINGS_REDUCE_FLASHING";

    /// Gain of the music bus, 0..1.
    float musicVolume = 1.0f;
    /// Gain of the effects bus, 0..1.
    float effectsVolume = 1.0f;
    /// Full screen instead of a window.
    bool fullScreen = false;
    /// Fewer and dimmer beat flashes of the background (see FlashLimiter).
    bool reduceFlashing = false;

    /// The stored settings; missing keys take the defaults, a volume outside 0..1 or not a
    /// number is logged and clamped (or reset to 1).
    static PlayerSettings Load();
    /// Stores the settings and writes the preferences file.
    void Save() const;
    /// Makes the settings take effect: bus volumes in the mixer, the full-screen request.
    void Apply() const;
    /// Save then Apply.
    void SaveAndApply() const { Save(); Apply(); }
    /// Loads and applies the stored settings (start-up).
    static void LoadAndApply() { Load().Apply(); }
    /// The stored "Reduce flashing" choice.
    static bool ReduceFlashing();

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace settings
