/*
 * Builds the settings card in code and keeps its controls in step with one working copy of the
 * player's settings. Open loads that copy, Build stacks the rows and Refresh fills them in. From
 * then on the controls edit through Change, which alters the copy, saves and applies it, and
 * refreshes the controls. The access to the music folder is kept apart from the panel, as a set of
 * callbacks shared by the whole program, and its row appears when they offer something to press.
 */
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
#include "settings/BeatCalibration.h"
#include "ui/BackClosable.h"
#include "ui/BeatCalibrationPanel.h"
#include "ui/PanelWidgets.h"
#include "ui/VolumeSlider.h"

namespace ui {

using settings::PlayerSettings;

namespace {
// Card and row geometry in canvas units (the card's centre is 0, 0).
constexpr glm::vec2 kCard{900.0f, 1180.0f};
constexpr float kInner = 760.0f;
// The left edge of the content, -380; the rows write the right edge as -kLeft.
constexpr float kLeft = -kInner / 2.0f;
constexpr float kStepper = 120.0f;
// The two steppers take 240 of the 760 units and the gaps 60, so the bar is 460 wide with 30 free
// on each side.
constexpr glm::vec2 kBar{kInner - 2.0f * kStepper - 60.0f, 28.0f};
constexpr glm::vec2 kTrack{150.0f, 76.0f};
constexpr float kKnob = 60.0f;
// Space above the first row and below the last, and between rows.
constexpr float kPadding = 70.0f;
// Hints sit inside this gap, so the numbers that place them depend on it.
constexpr float kRowGap = 60.0f;

// One set for the program, made on first use. It outlives each panel, so it can be set before a
// panel opens.
SettingsPanel::MusicFolderAccess& Access() {
    static SettingsPanel::MusicFolderAccess access;
    return access;
}

// Both callbacks must be set before a refusal counts: without allow there would be nothing for the
// button to do. The answer is asked for afresh on each call, as it can change while the panel is
// open.
bool OfferAccess() {
    return Access().refused && Access().allow && Access().refused();
}

// The music folder row's second line: the folder read now, or that reading it is off.
std::string FolderHint() {
    if (OfferAccess()) return "Reading your songs is off";
    return Access().folder ? Access().folder() : std::string();
}

// Keeps a text in step with what it shows (the folder changes when the player picks another).
class FolderHintText : public engine::Component {
public:
    engine::Text* text = nullptr;
    void LateUpdate() override {
        std::string now = FolderHint();
        // Written just when it differs, so an unchanged hint is not set again each frame.
        if (text && text->text != now) text->text = std::move(now);
    }
};

float Stepped(float volume, float delta) {
    // Whole steps, so ten presses always reach the ends exactly.
    float steps = std::round(volume / SettingsPanel::kVolumeStep) + std::round(delta / SettingsPanel::kVolumeStep);
    return std::clamp(steps * SettingsPanel::kVolumeStep, 0.0f, 1.0f);
}
}  // namespace

SettingsPanel* SettingsPanel::Current() {
    SettingsPanel* open = engine::World::Get().FindObjectOfType<SettingsPanel>();
    // A closed panel may still be found until its object is gone; the flag keeps it from being
    // handed out as open.
    return open && !open->_closed ? open : nullptr;
}

void SettingsPanel::SetMusicFolderAccess(MusicFolderAccess access) {
    Access() = std::move(access);
}

// At most one panel is open: a second call returns the first one unchanged. The order below
// matters, since the rows' callbacks capture the component, and Refresh uses the controls that
// Build creates and the settings loaded before it.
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
    // The Close button and the back key both lead here; the flag lets the object be destroyed and
    // onClosed be raised just once.
    if (_closed) return;
    // Set before the listeners run, so one that asks for Current() does not get this panel.
    _closed = true;
    engine::Destroy(gameObject());
    onClosed.Invoke();
}

void SettingsPanel::Build(engine::Transform* card) {
    using namespace panel;
    // Rows stack down from the card's top; the card takes their height, so a row added here
    // grows it (and the panel shrinks to fit a short window).
    auto* rows = Element("Rows", card, {kInner, 0.0f});
    // Anchor and pivot at the top middle keep the column 70 units below the card's top edge when
    // the card is resized at the end.
    rows->SetAnchors({0.5f, 1.0f});
    rows->SetPivot({0.5f, 1.0f});
    rows->SetAnchoredPosition({0.0f, -kPadding});
    engine::Transform* r = rows->transform();
    // The top of the next row, 0 at the column's top and negative further down. Each row builder
    // takes it by reference, places its parts below it and leaves it one gap under the row.
    float y = 0.0f;
    Label("Title", r, "Settings", 68, {kInner, 100.0f}, {0.0f, y - 50.0f}, engine::TextAnchor::MiddleLeft);
    y -= 100.0f + kRowGap;
    _music = VolumeRow(r, "Music volume", y, &PlayerSettings::musicVolume, musicDown, musicUp);
    _effects = VolumeRow(r, "Effects volume", y, &PlayerSettings::effectsVolume, effectsDown, effectsUp);
    _fullScreen = SwitchRow(r, "Full screen", y, &PlayerSettings::fullScreen, fullScreenSwitch);
    _reduceFlashing = SwitchRow(r, "Reduce flashing", y, &PlayerSettings::reduceFlashing, reduceFlashingSwitch);
    // The row above ended at y + 60. The hint fills y + 55 to y + 5, so moving y down by 55 leaves
    // the usual 60 units before the next row. The hints in BeatRows use the same numbers.
    Label("ReduceFlashingHint", r, "Fewer, softer flashes of the background", 34, {kInner, 50.0f},
          {0.0f, y + kRowGap - 30.0f}, engine::TextAnchor::MiddleLeft, colors::kQuietText);
    // The hint belongs to the row above: it takes the gap after it, and leaves one below.
    y -= 55.0f;
    BeatRows(r, y);
    // Decided once, while building: a refusal that begins later does not add the row to a panel
    // already open.
    if (OfferAccess() || Access().choose) MusicFolderRow(r, y);
    closeButton = TextButton("Close", r, "Close", {kInner, 120.0f}, {0.0f, y - 60.0f}, colors::kAccent,
                             colors::kOnAccent, [this] { Close(); });
    y -= 120.0f;
    // -y is the height of all rows together; the padding is added once for the top and once for
    // the bottom. The height in kCard serves just until this call.
    ResizeCard(card, {kCard.x, -y + 2.0f * kPadding});
}

void SettingsPanel::MusicFolderRow(engine::Transform* rows, float& y) {
    using namespace panel;
    constexpr glm::vec2 kButton{220.0f, 96.0f};
    // The middle of the row, from which the label is set a little up and the hint a little down.
    const float rowY = y - 55.0f;
    Label("MusicFolderLabel", rows, "Music folder", 46, {kInner, 70.0f}, {0.0f, rowY + 20.0f});
    // "Change" at the right, "Allow" left of it while reading is refused; the hint keeps clear
    // of both.
    float right = -kLeft;
    if (Access().choose) {
        chooseMusicButton = TextButton("ChooseMusicFolder", rows, "Change", kButton, {right - kButton.x / 2.0f, rowY},
                                       colors::kControl, colors::kText, [] {
                                           // The callback is looked up at the press, not captured,
                                           // so a set replaced since the row was built is the one
                                           // used.
                                           if (Access().choose) Access().choose();
                                       });
        chooseMusicButton->gameObject()->AddComponent<engine::LayoutName>()->name = "Change music folder";
        // The free right edge moves from 380 to 140, 20 units clear of the button, and the Allow
        // button lines up against it.
        right -= kButton.x + 20.0f;
    }
    const bool offer = OfferAccess();
    // With both buttons the hint gets 760 + 140 - 380 - 250 = 270 units and ends at -110, 30 short
    // of the Allow button's left edge at -80. With either button alone it gets 510.
    const float hintWidth = kInner + right + kLeft - (offer ? kButton.x + 30.0f : 10.0f);
    engine::Text* hint =
        Label("MusicFolderHint", rows, FolderHint(), 34, {hintWidth, 50.0f}, {kLeft + hintWidth / 2.0f, rowY - 40.0f},
              engine::TextAnchor::MiddleLeft, colors::kQuietText);
    hint->ellipsis = true;
    hint->gameObject()->AddComponent<FolderHintText>()->text = hint;
    if (offer) {
        allowMusicButton = TextButton("AllowMusicFolder", rows, "Allow", kButton, {right - kButton.x / 2.0f, rowY},
                                      colors::kAccent, colors::kOnAccent, [this, hint] {
                                          if (Access().allow) Access().allow();
                                          // Asked again straight after the request. If reading is
                                          // still refused, the button stays for another try;
                                          // otherwise it is switched off and hidden.
                                          bool still = OfferAccess();
                                          hint->text =
                                              still ? "Reading your songs is still off" : "Reading your songs…";
                                          allowMusicButton->interactable = still;
                                          allowMusicButton->gameObject()->SetActive(still);
                                      });
        allowMusicButton->gameObject()->AddComponent<engine::LayoutName>()->name = "Allow music folder";
    }
    // The hint is the lowest part of the row, its bottom 65 units under the middle.
    y = rowY - 65.0f - kRowGap;
}

void SettingsPanel::BeatRows(engine::Transform* card, float& y) {
    using namespace panel;
    using settings::BeatSync;
    // "Beat sync": two choices side by side, the chosen one filled.
    const float syncY = y - 45.0f;
    Label("Beat syncLabel", card, "Beat sync", 46, {kInner, 90.0f}, {0.0f, syncY});
    const glm::vec2 choice{170.0f, 90.0f};
    // Makes the click handler for one mode. The mode is copied into it, because the handler runs
    // long after this function has returned.
    auto pick = [this](BeatSync mode) {
        return [this, mode] { Change([mode](PlayerSettings& s) { s.beatSync = mode; }); };
    };
    // Placed from the right edge at 380: Tight covers 210 to 380 and Classic 30 to 200, which
    // leaves 10 units between them.
    beatSyncClassic = TextButton("Beat syncClassic", card, "Classic", choice, {-kLeft - 1.5f * choice.x - 10.0f, syncY},
                                 colors::kControl, colors::kText, pick(BeatSync::Classic));
    beatSyncTight = TextButton("Beat syncTight", card, "Tight", choice, {-kLeft - 0.5f * choice.x, syncY},
                               colors::kControl, colors::kText, pick(BeatSync::Tight));
    beatSyncClassic->gameObject()->AddComponent<engine::LayoutName>()->name = "Beat sync Classic";
    beatSyncTight->gameObject()->AddComponent<engine::LayoutName>()->name = "Beat sync Tight";
    y = syncY - 45.0f - kRowGap;
    Label("Beat syncHint", card, "Tight, the default, follows the drums", 34, {kInner, 50.0f},
          {0.0f, y + kRowGap - 30.0f}, engine::TextAnchor::MiddleLeft, colors::kQuietText);
    y -= 55.0f;
    // "Beat offset": − and + around the value, for sound that reaches the player late.
    const float offsetY = y - kStepper / 2.0f;
    Label("Beat offsetLabel", card, "Beat offset", 46, {kInner, 90.0f}, {0.0f, offsetY});
    // Makes the handler for one direction. The clamp holds the offset within the limits on both
    // sides, so a step that would pass a limit stops on it.
    auto step = [this](int delta) {
        return [this, delta] {
            Change([delta](PlayerSettings& s) {
                s.beatOffsetMs = std::clamp(s.beatOffsetMs + delta, -PlayerSettings::kMaxBeatOffsetMs,
                                            PlayerSettings::kMaxBeatOffsetMs);
            });
        };
    };
    const float valueWidth = 200.0f;
    // From the right edge, + covers 260 to 380, the value 60 to 260 and this button -60 to 60, so
    // the three touch without overlapping.
    beatOffsetDown = TextButton("Beat offsetDown", card, "\xE2\x88\x92", {kStepper, kStepper},
                                {-kLeft - 1.5f * kStepper - valueWidth, offsetY}, colors::kControl, colors::kText,
                                step(-PlayerSettings::kBeatOffsetStepMs));
    // Left empty here; Refresh writes the text.
    _beatOffsetValue = Label("Beat offsetValue", card, "", 46, {valueWidth, kStepper},
                             {-kLeft - kStepper - valueWidth / 2.0f, offsetY}, engine::TextAnchor::MiddleCenter);
    beatOffsetUp = TextButton("Beat offsetUp", card, "+", {kStepper, kStepper}, {-kLeft - kStepper / 2.0f, offsetY},
                              colors::kControl, colors::kText, step(PlayerSettings::kBeatOffsetStepMs));
    beatOffsetDown->gameObject()->AddComponent<engine::LayoutName>()->name = "Beat offset down";
    beatOffsetUp->gameObject()->AddComponent<engine::LayoutName>()->name = "Beat offset up";
    y = offsetY - kStepper / 2.0f - kRowGap;
    Label("Beat offsetHint", card, "Later beats for sound that comes late", 34, {kInner, 50.0f},
          {0.0f, y + kRowGap - 30.0f}, engine::TextAnchor::MiddleLeft, colors::kQuietText);
    y -= 55.0f;
    // "Calibrate": tap along with a click, and the offset is set from the taps.
    constexpr glm::vec2 kCalibrate{300.0f, 96.0f};
    const float calibrateY = y - kCalibrate.y / 2.0f;
    // The hint takes what the button leaves: 760 - 300 - 30 = 430 units from the left edge.
    Label("CalibrateHint", card, "Or tap along to set it", 34, {kInner - kCalibrate.x - 30.0f, 50.0f},
          {kLeft + (kInner - kCalibrate.x - 30.0f) / 2.0f, calibrateY}, engine::TextAnchor::MiddleLeft,
          colors::kQuietText);
    calibrateButton =
        TextButton("Calibrate", card, "Calibrate", kCalibrate, {-kLeft - kCalibrate.x / 2.0f, calibrateY},
                   colors::kControl, colors::kText, [this] {
                       // The result may arrive after this panel has gone. The handle then gives
                       // nothing and the result is dropped, where a captured this would dangle.
                       engine::Handle<SettingsPanel> self(this);
                       BeatCalibrationPanel::Open([self](int offsetMs) {
                           if (SettingsPanel* settingsPanel = self.get())
                               settingsPanel->Change([offsetMs](PlayerSettings& s) { s.beatOffsetMs = offsetMs; });
                       });
                   });
    calibrateButton->gameObject()->AddComponent<engine::LayoutName>()->name = "Calibrate beat offset";
    y = calibrateY - kCalibrate.y / 2.0f - kRowGap;
}

// Builds one volume row and returns the parts that Refresh updates, while the two buttons go out
// through down and up. The member pointer says which volume the row edits, so music and effects
// share this code. A row is 195 units high, and with the gap y drops by 255, for instance from
// -160 to -415.
SettingsPanel::Volume SettingsPanel::VolumeRow(engine::Transform* card, const char* label, float& y,
                                               float PlayerSettings::*field, engine::Handle<engine::Button>& down,
                                               engine::Handle<engine::Button>& up) {
    using namespace panel;
    Volume row;
    const float labelY = y - 35.0f;
    Label(std::string(label) + "Label", card, label, 46, {kInner, 70.0f}, {0.0f, labelY});
    // Shares the label's full-width box and is told apart by its right alignment.
    row.value = Label(std::string(label) + "Value", card, "", 46, {kInner, 70.0f}, {0.0f, labelY},
                      engine::TextAnchor::MiddleRight, colors::kQuietText);
    const float controlsY = labelY - 100.0f;
    down = TextButton(std::string(label) + "Down", card, "\xE2\x88\x92", {kStepper, kStepper},
                      {kLeft + kStepper / 2.0f, controlsY}, colors::kControl, colors::kText, [this, field] {
                          Change([field](PlayerSettings& s) { s.*field = Stepped(s.*field, -kVolumeStep); });
                      });
    up = TextButton(std::string(label) + "Up", card, "+", {kStepper, kStepper}, {-kLeft - kStepper / 2.0f, controlsY},
                    colors::kControl, colors::kText, [this, field] {
                        Change([field](PlayerSettings& s) { s.*field = Stepped(s.*field, kVolumeStep); });
                    });
    // The bar is a slider too: a press sets the volume where it lands, a drag follows, and with
    // the focus Left and Right step it. Its touch area is taller than the bar.
    engine::Image* area =
        Box(std::string(label) + "Slider", card, {kBar.x, kStepper}, {0.0f, controlsY}, glm::vec4(0.0f));
    // Track and fill are children of the touch area and equally large, so the fill, built second,
    // covers the track exactly where it is shown.
    engine::Image* track =
        Box(std::string(label) + "Track", area->transform(), kBar, {0.0f, 0.0f}, colors::kTrack, kBar.y / 2.0f);
    row.fill = Box(std::string(label) + "Fill", area->transform(), kBar, {0.0f, 0.0f}, colors::kAccent, kBar.y / 2.0f);
    // Neither drawn bar takes presses, which leaves them to the taller area that holds the slider.
    track->raycastTarget = false;
    row.fill->raycastTarget = false;
    row.slider = area->gameObject()->AddComponent<VolumeSlider>();
    // The slider is given the drawn track's rectangle, not that of its own, much taller area.
    row.slider->bar = track->GetComponent<engine::RectTransform>();
    row.slider->keyStep = kVolumeStep;
    row.slider->onChange = [this, field](float v) { Change([field, v](PlayerSettings& s) { s.*field = v; }); };
    area->gameObject()->AddComponent<engine::LayoutName>()->name = std::string(label) + " slider";
    down->gameObject()->AddComponent<engine::LayoutName>()->name = std::string(label) + " down";
    up->gameObject()->AddComponent<engine::LayoutName>()->name = std::string(label) + " up";
    // The fill keeps its full width, and Refresh shows the part of it that matches the volume.
    row.fill->type = engine::ImageType::Filled;
    row.fill->fillMethod = engine::FillMethod::Horizontal;
    y = controlsY - kStepper / 2.0f - kRowGap;
    return row;
}

// Builds one on-off row for the setting that the member pointer names. The track itself is the
// button, so the label beside it does not toggle anything. The knob starts in the middle, and
// Refresh moves it to its side.
SettingsPanel::Switch SettingsPanel::SwitchRow(engine::Transform* card, const char* label, float& y,
                                               bool PlayerSettings::*field, engine::Handle<engine::Button>& button) {
    using namespace panel;
    Switch row;
    const float rowY = y - 45.0f;
    Label(std::string(label) + "Label", card, label, 46, {kInner, 90.0f}, {0.0f, rowY});
    row.track = Box(std::string(label) + "Switch", card, kTrack, {-kLeft - kTrack.x / 2.0f, rowY}, colors::kTrack,
                    kTrack.y / 2.0f);
    row.knob = Box("Knob", row.track->transform(), {kKnob, kKnob}, {0.0f, 0.0f}, colors::kCard, kKnob / 2.0f);
    // A press on the knob must reach the track underneath, where the button is.
    row.knob->raycastTarget = false;
    button = row.track->gameObject()->AddComponent<engine::Button>();
    row.track->gameObject()->AddComponent<engine::LayoutName>()->name = label;
    // Flips the value in the working copy. For the full screen row Update keeps that copy equal to
    // the window, so the flip starts from what the player sees.
    button->onClick.AddListener([this, field] { Change([field](PlayerSettings& s) { s.*field = !(s.*field); }); });
    y = rowY - 45.0f - kRowGap;
    return row;
}

void SettingsPanel::Update() {
    // The window's state can change under the panel (F11): the switch shows what it shows.
    if (_settings.fullScreen == engine::Screen::fullScreen()) return;
    // Taken into the working copy without saving: this path calls Refresh and not Change, since
    // the window has already switched.
    _settings.fullScreen = engine::Screen::fullScreen();
    Refresh();
}

// The one way by which the controls edit settings. The edit comes first, so that the new value is
// what gets saved, applied and then shown.
void SettingsPanel::Change(const std::function<void(PlayerSettings&)>& edit) {
    edit(_settings);
    _settings.SaveAndApply();
    Refresh();
}

// Writes the whole working copy into the controls, whichever setting changed. It uses the parts
// without checking them, so it may run only after Build and while they exist.
void SettingsPanel::Refresh() {
    for (auto [row, volume] :
         {std::pair{&_music, _settings.musicVolume}, std::pair{&_effects, _settings.effectsVolume}}) {
        // Rounded, not cut off, so a volume that comes out as 69.99999 reads 70%.
        row->value->text = std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
        row->fill->SetFillAmount(volume);
        // Set after a press on a stepper too, so the slider's own value does not lag behind the
        // volume.
        row->slider->value = volume;
    }
    for (auto [row, on] :
         {std::pair{&_fullScreen, _settings.fullScreen}, std::pair{&_reduceFlashing, _settings.reduceFlashing}}) {
        row->track->color = on ? panel::colors::kAccent : panel::colors::kTrack;
        // (150 - 60) / 2 - 8 = 37 units to either side of the middle, which stops the knob 8 units
        // short of the track's end.
        const float travel = (kTrack.x - kKnob) / 2.0f - 8.0f;
        row->knob->transform()->SetLocalPosition({on ? travel : -travel, 0.0f, 0.0f});
    }
    // Exactly one of the two buttons matches the stored mode when that mode is Classic or Tight,
    // and it alone gets the accent colours.
    for (auto [button, mode] : {std::pair{beatSyncClassic, settings::BeatSync::Classic},
                                std::pair{beatSyncTight, settings::BeatSync::Tight}}) {
        const bool chosen = _settings.beatSync == mode;
        button->GetComponent<engine::Image>()->color = chosen ? panel::colors::kAccent : panel::colors::kControl;
        if (auto* caption = button->gameObject()->GetComponentInChildren<engine::Text>())
            caption->color = chosen ? panel::colors::kOnAccent : panel::colors::kText;
    }
    const int offset = _settings.beatOffsetMs;
    _beatOffsetValue->text = settings::BeatOffsetText(offset);
    // A step that would pass an end is switched off and its sign greyed.
    auto enable = [](engine::Button* button, bool on) {
        button->interactable = on;
        if (auto* caption = button->gameObject()->GetComponentInChildren<engine::Text>())
            caption->color = on ? panel::colors::kText : panel::colors::kTrack;
    };
    // Comparing with exactly 0 and 1 works because Stepped clamps to those values. A volume of
    // 0.03 set on the slider still leaves the lower button on, and one press takes it to 0.
    enable(musicDown.get(), _settings.musicVolume > 0.0f);
    enable(musicUp.get(), _settings.musicVolume < 1.0f);
    enable(effectsDown.get(), _settings.effectsVolume > 0.0f);
    enable(effectsUp.get(), _settings.effectsVolume < 1.0f);
    // At a limit just the button that leads further out is switched off; the other still leads
    // back.
    enable(beatOffsetDown.get(), offset > -PlayerSettings::kMaxBeatOffsetMs);
    enable(beatOffsetUp.get(), offset < PlayerSettings::kMaxBeatOffsetMs);
}

}  // namespace ui
