#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace ui {

/// The note shown once, on the first launch, that the background flashes with the music and
/// that "Reduce flashing" in the settings tones it down. Its "Settings" button opens the
/// settings panel; "OK" closes the note.
class FlashNotice {
public:
    /// Preference that remembers the note was shown (1).
    static constexpr const char* kShownKey = "SETTINGS_FLASH_NOTE_SHOWN";
    /// Drawing order of the note's canvas (below the settings panel, which it can open).
    static constexpr int kSortingOrder = 90;

    /// Shows the note unless it was shown before, and remembers (at once, in the preferences
    /// file) that it was. Returns the note's root object, or nullptr when nothing was shown.
    static engine::GameObject* ShowOnce();
    /// Shows the note whether or not it was shown before, and changes no preference.
    static engine::GameObject* Show();
    /// The note on screen, or nullptr.
    static engine::GameObject* Current();
};

}  // namespace ui
