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
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BackClosable.h"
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
// Space above the first row and below the last, and between rows.
constexpr float kPadding = 70.0f;
constexpr float kRowGap = 60.0f;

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

SettingsPanel* SettingsPanel::Open() {
    if (SettingsPanel* open = Current()) return open;
    engine::Transform* card = panel::Overlay("SettingsPanel", kSortingOrder, kCard);
    auto* self = panel::Root(card)->AddComponent<SettingsPanel>();
    auto* back = panel::Root(card)->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [self] { self->Close(); };
    self->_settings = PlayerSettings::Load();
    // The window's real state wins over the stored wish (a key may have switched it).
    self->_settings.fullScreen = engine::Screen::fullScreen();
    self->Build(card);
    self->Refresh();
    return self;
}

void SettingsPanel::Close() {
    if (_closed) return;
    _closed = true;
    engine::Destroy(gameObject());
    onClosed.Invoke();
}

void SettingsPanel::Build(engine::Transform* card) {
    using namespace panel;
    // Rows stack down from the card's top; the card takes their height, so a row added here
    // grows it (and the panel shrinks to fit a short window).
    auto* rows = Element("Rows", card, {kInner, 0.0f});
    rows->SetAnchors({0.5f, 1.0f});
    rows->SetPivot({0.5f, 1.0f});
    rows->SetAnchoredPosition({0.0f, -kPadding});
    engine::Transform* r = rows->transform();
    float y = 0.0f;
    Label("Title", r, "Settings", 68, {kInner, 100.0f}, {0.0f, y - 50.0f}, engine::TextAnchor::MiddleLeft);
    y -= 100.0f + kRowGap;
    _music = VolumeRow(r, "Music volume", y, &PlayerSettings::musicVolume, musicDown, musicUp);
    _effects = VolumeRow(r, "Effects volume", y, &PlayerSettings::effectsVolume, effectsDown, effectsUp);
    _fullScreen = SwitchRow(r, "Full screen", y, &PlayerSettings::fullScreen, fullScreenSwitch);
    _reduceFlashing = SwitchRow(r, "Reduce flashing", y, &PlayerSettings::reduceFlashing, reduceFlashingSwitch);
    Label("ReduceFlashingHint", r, "Fewer, softer flashes of the background", 34, {kInner, 50.0f},
          {0.0f, y + kRowGap - 30.0f}, engine::TextAnchor::MiddleLeft, colors::kQuietText);
    // The hint belongs to the row above: it takes the gap after it, and leaves one below.
    y -= 55.0f;
    closeButton = TextButton("Close", r, "Close", {kInner, 120.0f}, {0.0f, y - 60.0f}, colors::kAccent,
                             colors::kOnAccent, [this] { Close(); });
    y -= 120.0f;
    ResizeCard(card, {kCard.x, -y + 2.0f * kPadding});
}

SettingsPanel::Volume SettingsPanel::VolumeRow(engine::Transform* card, const char* label, float& y,
                                               float PlayerSettings::*field, engine::Button*& down,
                                               engine::Button*& up) {
    using namespace panel;
    Volume row;
    const float labelY = y - 35.0f;
    Label(std::string(label) + "Label", card, label, 46, {kInner, 70.0f}, {0.0f, labelY});
    row.value = Label(std::string(label) + "Value", card, "", 46, {kInner, 70.0f}, {0.0f, labelY},
                      engine::TextAnchor::MiddleRight, colors::kQuietText);
    const float controlsY = labelY - 100.0f;
    down = TextButton(std::string(label) + "Down", card, "\xE2\x88\x92", {kStepper, kStepper},
                      {kLeft + kStepper / 2.0f, controlsY}, colors::kControl, colors::kText,
                      [this, field] { Change([field](PlayerSettings& s) { s.*field = Stepped(s.*field, -kVolumeStep); }); });
    up = TextButton(std::string(label) + "Up", card, "+", {kStepper, kStepper}, {-kLeft - kStepper / 2.0f, controlsY},
                    colors::kControl, colors::kText,
                    [this, field] { Change([field](PlayerSettings& s) { s.*field = Stepped(s.*field, kVolumeStep); }); });
    Box(std::string(label) + "Track", card, kBar, {0.0f, controlsY}, colors::kTrack, kBar.y / 2.0f);
    row.fill = Box(std::string(label) + "Fill", card, kBar, {0.0f, controlsY}, colors::kAccent, kBar.y / 2.0f);
    down->gameObject()->AddComponent<engine::LayoutName>()->name = std::string(label) + " down";
    up->gameObject()->AddComponent<engine::LayoutName>()->name = std::string(label) + " up";
    row.fill->type = engine::ImageType::Filled;
    row.fill->fillMethod = engine::FillMethod::Horizontal;
    y = controlsY - kStepper / 2.0f - kRowGap;
    return row;
}

SettingsPanel::Switch SettingsPanel::SwitchRow(engine::Transform* card, const char* label, float& y,
                                               bool PlayerSettings::*field, engine::Button*& button) {
    using namespace panel;
    Switch row;
    const float rowY = y - 45.0f;
    Label(std::string(label) + "Label", card, label, 46, {kInner, 90.0f}, {0.0f, rowY});
    row.track = Box(std::string(label) + "Switch", card, kTrack, {-kLeft - kTrack.x / 2.0f, rowY}, colors::kTrack,
                    kTrack.y / 2.0f);
    row.knob = Box("Knob", row.track->transform(), {kKnob, kKnob}, {0.0f, 0.0f}, colors::kCard, kKnob / 2.0f);
    row.knob->raycastTarget = false;
    button = row.track->gameObject()->AddComponent<engine::Button>();
    row.track->gameObject()->AddComponent<engine::LayoutName>()->name = label;
    button->onClick.AddListener([this, field] { Change([field](PlayerSettings& s) { s.*field = !(s.*field); }); });
    y = rowY - 45.0f - kRowGap;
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
