#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/UiEvent.h"
#include "settings/PlayerSettings.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace ui {

class VolumeSlider;

/// The player's settings panel: music and effects volume (a slider to press or drag, or steps of
/// 10% with − and + or the focused slider's Left and Right), full screen and
/// "Reduce flashing", "Beat sync" (Classic or Tight, the default), "Beat offset" (−150 to +150 ms in steps of
/// 10 ms) with "Calibrate" (tapping along with a click sets it, BeatCalibrationPanel), and a
/// Close button. It opens on a canvas of its own above whatever the
/// scene shows and blocks touches to it; every change is stored in the preferences and applied
/// at once.
///
/// Any scene opens it with SettingsPanel::Open(); it lives until Close (or the scene ends).
class SettingsPanel : public engine::Component {
public:
    /// Volume change of one − or + press.
    static constexpr float kVolumeStep = 0.1f;
    /// Drawing order of the panel's canvas (above the scene's own canvases).
    static constexpr int kSortingOrder = 100;

    /// The music folder's row: whether reading it is refused now and what allowing does (the
    /// row offers "Allow" while it is refused), the folder read now, and what "Change" does (it
    /// offers another folder). Without `allow` and `choose` the panel has no such row.
    struct MusicFolderAccess {
        std::function<bool()> refused;
        std::function<void()> allow;
        std::function<std::string()> folder;
        std::function<void()> choose;
    };
    static void SetMusicFolderAccess(MusicFolderAccess access);

    /// Opens the panel, or returns the one already open.
    static SettingsPanel* Open();
    /// The open panel, or nullptr.
    static SettingsPanel* Current();
    /// Removes the panel and runs onClosed.
    void Close();

    /// Runs once when the panel closes.
    engine::UiEvent onClosed;
    /// The settings as the panel shows them.
    const settings::PlayerSettings& shown() const { return _settings; }

    /// The panel's controls (for keyboard helpers and tests).
    VolumeSlider* musicSlider() const { return _music.slider; }
    VolumeSlider* effectsSlider() const { return _effects.slider; }
    engine::Handle<engine::Button> musicDown;
    engine::Handle<engine::Button> musicUp;
    engine::Handle<engine::Button> effectsDown;
    engine::Handle<engine::Button> effectsUp;
    engine::Handle<engine::Button> fullScreenSwitch;
    engine::Handle<engine::Button> reduceFlashingSwitch;
    engine::Handle<engine::Button> beatSyncClassic;
    engine::Handle<engine::Button> beatSyncTight;
    engine::Handle<engine::Button> beatOffsetDown;
    engine::Handle<engine::Button> beatOffsetUp;
    /// "Calibrate": opens BeatCalibrationPanel, whose result becomes the beat offset.
    engine::Handle<engine::Button> calibrateButton;
    engine::Handle<engine::Button> closeButton;
    /// "Allow" and "Change" of the music folder row, when the panel has them.
    engine::Handle<engine::Button> allowMusicButton;
    engine::Handle<engine::Button> chooseMusicButton;

    void Update() override;

private:
    struct Volume {
        engine::Text* value = nullptr;
        engine::Image* fill = nullptr;
        VolumeSlider* slider = nullptr;
    };
    struct Switch {
        engine::Image* track = nullptr;
        engine::Image* knob = nullptr;
    };
    void Build(engine::Transform* card);
    // The music folder row (only while reading is refused), built like the rows below.
    void MusicFolderRow(engine::Transform* rows, float& y);
    // Each row is built below `y` (its top, in the rows' units from the card's top) and moves
    // `y` below itself.
    Volume VolumeRow(engine::Transform* rows, const char* label, float& y, float settings::PlayerSettings::*field,
                     engine::Handle<engine::Button>& down, engine::Handle<engine::Button>& up);
    Switch SwitchRow(engine::Transform* rows, const char* label, float& y, bool settings::PlayerSettings::*field,
                     engine::Handle<engine::Button>& button);
    void BeatRows(engine::Transform* card, float& y);
    void Change(const std::function<void(settings::PlayerSettings&)>& edit);
    void Refresh();

    settings::PlayerSettings _settings;
    Volume _music;
    Volume _effects;
    Switch _fullScreen;
    Switch _reduceFlashing;
    engine::Text* _beatOffsetValue = nullptr;
    bool _closed = false;
};

}  // namespace ui
