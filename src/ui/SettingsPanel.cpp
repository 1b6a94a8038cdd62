#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PanelWidgets.h"

using settings::PlayerSettings;

namespace {
// Card and row geometry in canvas units (the card's centre is 0, 0).
constexpr glm::vec2 kCard{900.0f, 1180.0f};
constexpr float kInner = 760.0f;
constexpr float kLeft = -kInner / 2.0f;
constexpr float kStepper = 120.0f;
constexpr glm::vec2 kBar{kInner - 2.0f * kStepper - 60.0f, 28.0f};
constexpr glm::vec2 kTrack{150.0f, 76.0f};
constexpr float kKnob = 60.0f;
// Height the music folder row adds to the card.
constexpr float kAccessRow = 190.0f;

SettingsPanel::MusicFolderAccess& Access() {
    static SettingsPanel::MusicFolderAccess access;
    return access;
}

bool OfferAccess() { return Access().refused && Access().allow && Access().refused(); }

float Stepped(float volume, float delta) {
    // Whole steps, so ten presses always reach the ends exactly.
    float steps = std::round(volume / SettingsPanel::kVolumeStep) + std::round(delta / SettingsPanel::kVolumeStep);
    return std::clamp(steps * SettingsPanel::kVolumeStep, 0.0f, 1.0f);
}
}  // namespace

SettingsPanel* SettingsPanel::Current() {
    SettingsPanel* open = engine::World::Get().FindObjectOfType<SettingsPanel>();
    return open && !open->_closed ? open : nullptr;
}

void SettingsPanel::SetMusicFolderAccess(MusicFolderAccess access) { Access() = std::move(access); }

SettingsPanel* SettingsPanel::Open() {
    if (SettingsPanel* open = Current()) return open;
    const float extra = OfferAccess() ? kAccessRow : 0.0f;
    engine::Transform* card = panel::Overlay("SettingsPanel", kSortingOrder, kCard + glm::vec2(0.0f, extra));
    auto* self = panel::Root(card)->AddComponent<SettingsPanel>();
    self->_settings = PlayerSettings::Load();
    // The window's real state wins over the stored wish (a key may have switched it).
    self->_settings.fullScreen = engine::Screen::fullScreen();
    self->Build(card, extra);
    self->Refresh();
    return self;
}

void SettingsPanel::Close() {
    if (_closed) return;
    _closed = true;
    engine::Destroy(gameObject());
    onClosed.Invoke();
}

void SettingsPanel::Build(engine::Transform* card, float extra) {
    using namespace panel;
    // The rows keep their places from the card's top; an added row pushes Close down.
    const float top = extra / 2.0f;
    Label("Title", card, "Settings", 68, {kInner, 100.0f}, {0.0f, 470.0f + top}, engine::TextAnchor::MiddleLeft);
    _music = VolumeRow(card, "Music volume", 300.0f + top, &PlayerSettings::musicVolume, musicDown, musicUp);
    _effects = VolumeRow(card, "Effects volume", 60.0f + top, &PlayerSettings::effectsVolume, effectsDown, effectsUp);
    _fullScreen = SwitchRow(card, "Full screen", -150.0f + top, &PlayerSettings::fullScreen, fullScreenSwitch);
    _reduceFlashing =
        SwitchRow(card, "Reduce flashing", -300.0f + top, &PlayerSettings::reduceFlashing, reduceFlashingSwitch);
    Label("ReduceFlashingHint", card, "Fewer, softer flashes of the background", 34, {kInner, 50.0f},
          {0.0f, -365.0f + top}, engine::TextAnchor::MiddleLeft, colors::kQuietText);
    if (extra > 0.0f) MusicFolderRow(card, -365.0f + top - 120.0f);
    closeButton = TextButton("Close", card, "Close", {kInner, 120.0f}, {0.0f, -490.0f - top}, colors::kAccent,
                             colors::kOnAccent, [this] { Close(); });
}

void SettingsPanel::MusicFolderRow(engine::Transform* card, float y) {
    using namespace panel;
    constexpr glm::vec2 kAllow{220.0f, 96.0f};
    Label("MusicFolderLabel", card, "Music folder", 46, {kInner, 70.0f}, {0.0f, y + 20.0f});
    // The hint keeps clear of the button beside it.
    const float hintWidth = kInner - kAllow.x - 30.0f;
    engine::Text* hint = Label("MusicFolderHint", card, "Reading your songs is off", 34, {hintWidth, 50.0f},
                               {kLeft + hintWidth / 2.0f, y - 40.0f}, engine::TextAnchor::MiddleLeft,
                               colors::kQuietText);
    allowMusicButton = TextButton("AllowMusicFolder", card, "Allow", kAllow, {-kLeft - kAllow.x / 2.0f, y},
                                  colors::kAccent, colors::kOnAccent, [this, hint] {
                                      if (Access().allow) Access().allow();
                                      bool still = OfferAccess();
                                      hint->text = still ? "Reading your songs is still off" : "Reading your songs…";
                                      allowMusicButton->interactable = still;
                                      allowMusicButton->gameObject()->SetActive(still);
                                  });
}

SettingsPanel::Volume SettingsPanel::VolumeRow(engine::Transform* card, const char* label, float y,
                                               float PlayerSettings::*field, engine::Button*& down,
                                               engine::Button*& up) {
    using namespace panel;
    Volume row;
    Label(std::string(label) + "Label", card, label, 46, {kInner, 70.0f}, {0.0f, y + 50.0f});
    row.value = Label(std::string(label) + "Value", card, "", 46, {kInner, 70.0f}, {0.0f, y + 50.0f},
                      engine::TextAnchor::MiddleRight, colors::kQuietText);
    const float controlsY = y - 50.0f;
    down = TextButton(std::string(label) + "Down", card, "\xE2\x88\x92", {kStepper, kStepper},
                      {kLeft + kStepper / 2.0f, controlsY}, colors::kControl, colors::kText,
                      [this, field] { Change([field](PlayerSettings& s) { s.*field = Stepped(s.*field, -kVolumeStep); }); });
    up = TextButton(std::string(label) + "Up", card, "+", {kStepper, kStepper}, {-kLeft - kStepper / 2.0f, controlsY},
                    colors::kControl, colors::kText,
                    [this, field] { Change([field](PlayerSettings& s) { s.*field = Stepped(s.*field, kVolumeStep); }); });
    Box(std::string(label) + "Track", card, kBar, {0.0f, controlsY}, colors::kTrack, kBar.y / 2.0f);
    row.fill = Box(std::string(label) + "Fill", card, kBar, {0.0f, controlsY}, colors::kAccent, kBar.y / 2.0f);
    row.fill->type = engine::ImageType::Filled;
    row.fill->fillMethod = engine::FillMethod::Horizontal;
    return row;
}

SettingsPanel::Switch SettingsPanel::SwitchRow(engine::Transform* card, const char* label, float y,
                                               bool PlayerSettings::*field, engine::Button*& button) {
    using namespace panel;
    Switch row;
    Label(std::string(label) + "Label", card, label, 46, {kInner, 90.0f}, {0.0f, y});
    row.track = Box(std::string(label) + "Switch", card, kTrack, {-kLeft - kTrack.x / 2.0f, y}, colors::kTrack,
                    kTrack.y / 2.0f);
    row.knob = Box("Knob", row.track->transform(), {kKnob, kKnob}, {0.0f, 0.0f}, colors::kCard, kKnob / 2.0f);
    row.knob->raycastTarget = false;
    button = row.track->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener([this, field] { Change([field](PlayerSettings& s) { s.*field = !(s.*field); }); });
    return row;
}

void SettingsPanel::Change(const std::function<void(PlayerSettings&)>& edit) {
    edit(_settings);
    _settings.SaveAndApply();
    Refresh();
}

void SettingsPanel::Refresh() {
    for (auto [row, volume] : {std::pair{&_music, _settings.musicVolume}, std::pair{&_effects, _settings.effectsVolume}}) {
        row->value->text = std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
        row->fill->SetFillAmount(volume);
    }
    for (auto [row, on] : {std::pair{&_fullScreen, _settings.fullScreen}, std::pair{&_reduceFlashing, _settings.reduceFlashing}}) {
        row->track->color = on ? panel::colors::kAccent : panel::colors::kTrack;
        const float travel = (kTrack.x - kKnob) / 2.0f - 8.0f;
        row->knob->transform()->SetLocalPosition({on ? travel : -travel, 0.0f, 0.0f});
    }
    // A step that would pass an end is switched off and its sign greyed.
    auto enable = [](engine::Button* button, bool on) {
        button->interactable = on;
        if (auto* caption = button->gameObject()->GetComponentInChildren<engine::Text>())
            caption->color = on ? panel::colors::kText : panel::colors::kTrack;
    };
    enable(musicDown, _settings.musicVolume > 0.0f);
    enable(musicUp, _settings.musicVolume < 1.0f);
    enable(effectsDown, _settings.effectsVolume > 0.0f);
    enable(effectsUp, _settings.effectsVolume < 1.0f);
}
