/*
 * Runs a calibration dialog from opening to a stored beat offset. Open builds the controls, then
 * StartClicks begins a looping click and notes the mixer frame it starts from. Update turns taps
 * into seconds since that frame and hands them to the calibration. Enough taps, too many clicks or
 * the Stop button lead to Finish, which passes a result to Store. StartClicks, Finish and Undo
 * change the state and end with ShowState, which sets texts and controls from it.
 */
#include "ui/BeatCalibrationPanel.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Screen.h"
#include "engine/input/TapInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "settings/PlayerSettings.h"
#include "ui/BackClosable.h"
#include "ui/PanelWidgets.h"

namespace ui {

using settings::BeatCalibration;
using settings::BeatOffsetText;
using settings::PlayerSettings;

namespace {
// Card geometry in canvas units (the card's centre is 0, 0).
constexpr glm::vec2 kCard{900.0f, 1260.0f};
constexpr float kInner = 760.0f;
constexpr float kPad = 400.0f;
constexpr float kPadY = 110.0f;
constexpr glm::vec2 kWide{kInner, 120.0f};
constexpr glm::vec2 kThird{240.0f, 120.0f};
constexpr float kButtonsY = -450.0f;
// How long the circle lights up after a counted tap (real seconds).
constexpr double kFlashSeconds = 0.12;

// One period of the click at the output rate: a short bright tick at its first frame (a
// 1.6 kHz tone with a 3 ms decay under a faster 4 kHz edge), silence to the next.
engine::ClipPtr ClickClip(int rate) {
    // The clip's length sets the tempo, because the source loops it: a period of 0.5 s at 48000 Hz
    // needs 24000 frames.
    const auto frames = static_cast<std::size_t>(std::lround(BeatCalibration::kClickPeriodSeconds * rate));
    std::vector<float> samples(frames, 0.0f);
    // At most 25 ms of tone, 1200 frames at 48000 Hz. By then the 3 ms decay has run more than
    // eight times over, so the cut to silence makes no click of its own.
    const auto tick = std::min(frames, static_cast<std::size_t>(rate / 40));
    for (std::size_t i = 0; i < tick; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double body = std::sin(2.0 * std::numbers::pi * 1600.0 * t) * std::exp(-t / 0.003);
        const double edge = std::sin(2.0 * std::numbers::pi * 4000.0 * t) * std::exp(-t / 0.0008);
        // The two weights add up to 0.9, which keeps the samples inside -1..1.
        samples[i] = static_cast<float>(0.6 * body + 0.3 * edge);
    }
    return std::make_shared<engine::AudioClip>("Calibration click", 1, rate, std::move(samples));
}

void Name(engine::Button* button, const char* name) {
    button->gameObject()->AddComponent<engine::LayoutName>()->name = name;
}
}  // namespace

BeatCalibrationPanel* BeatCalibrationPanel::Current() {
    BeatCalibrationPanel* open = engine::World::Get().FindObjectOfType<BeatCalibrationPanel>();
    // A closed panel that the world still lists counts as none, so Open can build a new one
    // straight away.
    return open && !open->_closed ? open : nullptr;
}

BeatCalibrationPanel* BeatCalibrationPanel::Open(std::function<void(int)> changed) {
    // With a panel already open, the new callback is dropped and the first caller's stays in use.
    if (BeatCalibrationPanel* open = Current()) return open;
    engine::Transform* card = panel::Overlay("BeatCalibrationPanel", kSortingOrder, kCard);
    auto* self = panel::Root(card)->AddComponent<BeatCalibrationPanel>();
    auto* back = panel::Root(card)->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [self] { self->Close(); };
    self->_changed = std::move(changed);
    // The controls must exist before StartClicks, which ends in ShowState and writes to them.
    self->Build(card);
    self->StartClicks();
    return self;
}

void BeatCalibrationPanel::Close() {
    if (_closed) return;
    // Set before the destroy request, so a second call returns early and Current no longer reports
    // this panel.
    _closed = true;
    _listening = false;
    if (_click) _click->Stop();
    engine::Destroy(gameObject());
}

void BeatCalibrationPanel::Build(engine::Transform* card) {
    using namespace panel;
    const float top = kCard.y / 2.0f;
    Label("Title", card, "Calibrate", 68, {kInner, 100.0f}, {0.0f, top - 120.0f}, engine::TextAnchor::MiddleLeft);
    Label("Instruction", card, "Tap along with the click", 46, {kInner, 70.0f}, {0.0f, top - 220.0f});
    Label("Hint", card, "The circle, Enter or Space, or a pad\xE2\x80\x99s A", 34, {kInner, 50.0f},
          {0.0f, top - 280.0f}, engine::TextAnchor::MiddleLeft, colors::kQuietText);
    // The circle comes first, so a pad's focus starts on it.
    _padImage = Box("TapPad", card, {kPad, kPad}, {0.0f, kPadY}, colors::kControl, kPad / 2.0f);
    tapPad = _padImage->gameObject()->AddComponent<engine::Button>();
    Name(tapPad.get(), "Tap");
    _padCaption = Label("Caption", _padImage->transform(), "Tap", 64, {kPad, kPad}, {0.0f, 0.0f},
                        engine::TextAnchor::MiddleCenter);
    _progress = Label("Progress", card, "", 40, {kInner, 60.0f}, {0.0f, -150.0f}, engine::TextAnchor::MiddleCenter,
                      colors::kQuietText);
    _result = Label("Result", card, "", 46, {kInner, 70.0f}, {0.0f, -240.0f}, engine::TextAnchor::MiddleCenter);
    _detail = Label("Detail", card, "", 34, {kInner, 50.0f}, {0.0f, -305.0f}, engine::TextAnchor::MiddleCenter,
                    colors::kQuietText);
    stopButton = TextButton("Stop", card, "Stop", kWide, {0.0f, kButtonsY}, colors::kControl, colors::kText,
                            [this] { Finish(); });
    // Button width plus an even gap: 240 + (760 - 720) / 2 = 260. Centres at -260, 0 and 260 put
    // the outer edges at -380 and 380, the full inner width.
    const float step = kThird.x + (kInner - 3.0f * kThird.x) / 2.0f;
    // Done is made first of the three, so once the circle is switched off the focus lands on it
    // (a press too many then keeps the result rather than starting over).
    doneButton = TextButton("Done", card, "Done", kThird, {step, kButtonsY}, colors::kAccent, colors::kOnAccent,
                            [this] { Close(); });
    againButton = TextButton("Again", card, "Again", kThird, {-step, kButtonsY}, colors::kControl, colors::kText,
                             [this] { StartClicks(); });
    undoButton = TextButton("Undo", card, "Undo", kThird, {0.0f, kButtonsY}, colors::kControl, colors::kText,
                            [this] { Undo(); });
    Name(stopButton.get(), "Stop calibrating");
    Name(againButton.get(), "Calibrate again");
    Name(undoButton.get(), "Undo calibration");
    Name(doneButton.get(), "Done calibrating");
}

void BeatCalibrationPanel::StartClicks() {
    engine::AudioMixer& mixer = engine::AudioMixer::Get();
    // Again comes through here too, so the source is created once and reused by later rounds.
    if (!_click) {
        auto* clickObject = engine::GameObject::Create("Click", transform());
        _click = clickObject->AddComponent<engine::AudioSource>();
        _click->group = engine::AudioGroup::Effects;
        _click->loop = true;
    }
    // A clip keeps the right period only at the rate it was made for, so it is rebuilt when the
    // output rate has changed.
    if (!_clickClip || _clickClip->frequency() != mixer.outputSampleRate())
        _clickClip = ClickClip(mixer.outputSampleRate());
    _click->SetClip(_clickClip);
    _click->Play();
    // The voice starts at the next mix, from the frame the mixer hands over next.
    _firstClickFrame = static_cast<double>(mixer.mixedFrames());
    _startFrame = engine::Time::frameCount();
    _calibration = BeatCalibration{};
    // Read afresh in each round: after Again, Undo goes back to what the round before left stored,
    // not to the offset from when the panel opened.
    _previousMs = PlayerSettings::StoredBeatOffsetMs();
    _canUndo = false;
    _resultLine.clear();
    _listening = true;
    char first[32];
    std::snprintf(first, sizeof first, "%.4f", ClickMoment(0));
    engine::Log::Info(std::string("Calibration: a click every 0.5 s, the first heard at ") + first + " s");
    ShowState();
}

// Works in mixer frames and converts to a moment last. With 0.5 s at 48000 Hz, click 4 lies 96000
// frames after the first.
double BeatCalibrationPanel::ClickMoment(int k) const {
    const engine::AudioMixer& mixer = engine::AudioMixer::Get();
    return mixer.MomentHeard(_firstClickFrame +
                             k * BeatCalibration::kClickPeriodSeconds * engine::AudioMixer::Get().outputSampleRate());
}

bool BeatCalibrationPanel::OnPad(const glm::vec2& position) const {
    auto corners = _padImage->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Tap positions count y from the top and the corners from the bottom, so y is flipped: 200 on
    // a screen 1000 high becomes 800.
    const glm::vec2 point{position.x, static_cast<float>(engine::Screen::height()) - position.y};
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // Opposite corners give the centre, and half the width gives the radius. A tap in a corner of
    // the square, outside the drawn circle, is therefore not on the pad.
    const float radius = std::abs(corners[2].x - corners[0].x) / 2.0f;
    return glm::length(point - centre) <= radius;
}

void BeatCalibrationPanel::Update() {
    const double now = engine::Time::platformTime();
    // Coloured before the listening check, so the flash of the last tap still goes out after
    // Finish.
    _padImage->color = now < _flashUntil ? panel::colors::kAccent : panel::colors::kControl;
    _padCaption->color = now < _flashUntil ? panel::colors::kOnAccent : panel::colors::kText;
    if (!_listening) return;
    engine::AudioMixer& mixer = engine::AudioMixer::Get();
    const double rate = mixer.outputSampleRate();
    // Presses taken in before the click started (the one that opened the panel) are not taps.
    if (engine::Time::frameCount() != _startFrame) {
        for (const engine::TimedTap& tap : engine::TapInput::taps()) {
            // Taps without a position are accepted as they are; those with one must hit the
            // circle, so a press on Stop is not counted.
            if (tap.position && !OnPad(*tap.position)) continue;
            // The frame being heard at the tap, relative to the first click. At 48000 Hz, 25920
            // frames later is 0.54 s, which is 40 ms after a click at 0.5 s.
            const double sinceFirstClick = (mixer.HeardFrameAt(tap.moment) - _firstClickFrame) / rate;
            // The circle lights up just for taps the calibration accepts, so the player sees which
            // ones count.
            if (_calibration.AddTap(sinceFirstClick)) _flashUntil = now + kFlashSeconds;
        }
    }
    // A fractional number of periods since the first click: 2.5 is halfway between the third and
    // fourth clicks. The limit ends the round even when nobody taps.
    const double clicksHeard =
        (mixer.HeardFrameAt(now) - _firstClickFrame) / rate / BeatCalibration::kClickPeriodSeconds;
    if (_calibration.complete() || clicksHeard >= BeatCalibration::kMostClicks)
        Finish();
    else
        ShowState();
}

void BeatCalibrationPanel::Finish() {
    // Both Stop and Update lead here; the guard lets a round finish and store its result once.
    if (!_listening) return;
    _listening = false;
    _click->Stop();
    const auto offset = _calibration.OffsetMs();
    const int taps = _calibration.taps();
    // Nothing is stored on this path, and _canUndo keeps the false that StartClicks gave it.
    if (!offset) {
        _resultLine = "Too few taps: the beat offset stays " + BeatOffsetText(_previousMs);
        _detail->text = std::to_string(taps) + (taps == 1 ? " tap" : " taps") + " of the " +
                        std::to_string(BeatCalibration::kFewestTaps) + " needed";
        engine::Log::Info("Calibration: " + std::to_string(taps) + " taps, the beat offset stays " +
                          std::to_string(_previousMs) + " ms");
    } else {
        const int ms = *offset;
        _resultLine = "Beat offset " + BeatOffsetText(ms) + " (was " + BeatOffsetText(_previousMs) + ")";
        // The detail line gives the median to the millisecond while the offset moves in steps of
        // 10: a median of 0.043 s reads as 43 ms, with an offset of 40 ms.
        const long late = std::lround(*_calibration.MedianSeconds() * 1000.0);
        _detail->text = late == 0  ? "Your taps came with the click"
                        : late > 0 ? "Your taps came " + std::to_string(late) + " ms after the click"
                                   : "Your taps came " + std::to_string(-late) + " ms before the click";
        engine::Log::Info("Calibration: " + std::to_string(taps) + " taps, median " + std::to_string(late) +
                          " ms, beat offset " + std::to_string(ms) + " ms (was " + std::to_string(_previousMs) + ")");
        Store(ms);
        // A result equal to the old offset leaves nothing to undo.
        _canUndo = ms != _previousMs;
    }
    ShowState();
}

void BeatCalibrationPanel::Undo() {
    if (!_canUndo) return;
    _canUndo = false;
    // Stored before ShowState, which reads the stored offset back for the circle's caption.
    Store(_previousMs);
    _resultLine = "Beat offset back to " + BeatOffsetText(_previousMs);
    _detail->text = "";
    engine::Log::Info("Calibration undone: beat offset " + std::to_string(_previousMs) + " ms");
    ShowState();
}

void BeatCalibrationPanel::Store(int offsetMs) {
    // With a callback the panel writes nothing itself. The callback has to store the offset, or
    // the circle goes on showing the old one.
    if (_changed) {
        _changed(offsetMs);
        return;
    }
    // Loaded afresh so that Save, which writes the whole set, keeps the player's other choices.
    PlayerSettings stored = PlayerSettings::Load();
    stored.beatOffsetMs = offsetMs;
    stored.SaveAndApply();
}

void BeatCalibrationPanel::ShowState() {
    const int taps = _calibration.taps();
    _progress->text =
        _listening ? std::to_string(taps) + " of " + std::to_string(BeatCalibration::kTapsWanted) + " taps" : "";
    // Once done, the circle shows the offset in force.
    _padCaption->text = _listening ? "Tap" : BeatOffsetText(PlayerSettings::StoredBeatOffsetMs());
    _result->text = _listening ? "" : _resultLine;
    // Cleared during a round only; afterwards the text set by Finish or Undo stays.
    if (_listening) _detail->text = "";
    tapPad->interactable = _listening;
    stopButton->gameObject()->SetActive(_listening);
    for (engine::Button* b : {againButton.get(), undoButton.get(), doneButton.get()})
        b->gameObject()->SetActive(!_listening);
    // Undo stays visible but disabled when there is nothing to take back, and its caption is
    // dimmed to match.
    undoButton->interactable = _canUndo;
    if (auto* caption = undoButton->gameObject()->GetComponentInChildren<engine::Text>())
        caption->color = _canUndo ? panel::colors::kText : panel::colors::kTrack;
}

}  // namespace ui
