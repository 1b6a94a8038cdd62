#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "settings/BeatCalibration.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace ui {

/// "Calibrate" of the settings panel: a steady click plays and the player taps along, on the
/// big circle, with Enter or Space, or with a pad's A, about ten times. The median distance of
/// the taps from the clicks, rounded to 10 ms, becomes the beat offset (taps late by 40 ms:
/// +40 ms, see settings::BeatCalibration), shown in a result line with Undo (back to the offset
/// before), Again and Done.
///
/// Clicks and taps are timed on the audio clock: a click is heard when the mixer's output
/// reaches its frame (AudioMixer::HeardFrameAt), a tap at the moment it happened (TapInput),
/// so the result does not depend on the frame rate. The click plays on the effects bus.
class BeatCalibrationPanel : public engine::Component {
public:
    /// Drawing order of the panel's canvas (above the settings panel).
    static constexpr int kSortingOrder = 110;

    /// Opens the panel and starts the click, or returns the one already open. `changed` runs
    /// with the new beat offset whenever the panel stores one (a result, an undo).
    static BeatCalibrationPanel* Open(std::function<void(int)> changed = {});
    /// The open panel, or nullptr.
    static BeatCalibrationPanel* Current();
    /// Stops the click and removes the panel (an offset already stored stays).
    void Close();

    /// True while the click plays and taps are taken.
    bool listening() const { return _listening; }
    /// The taps so far.
    const settings::BeatCalibration& calibration() const { return _calibration; }
    /// The platform moment at which click k (from 0) is heard, on the audio clock.
    double ClickMoment(int k) const;
    /// The result line as shown ("" while listening).
    const std::string& resultLine() const { return _resultLine; }
    /// The offset before the calibration, and whether Undo can bring it back.
    int previousOffsetMs() const { return _previousMs; }

    /// The panel's controls (for keyboard helpers and tests).
    engine::Handle<engine::Button> tapPad;
    engine::Handle<engine::Button> stopButton;
    engine::Handle<engine::Button> againButton;
    engine::Handle<engine::Button> undoButton;
    engine::Handle<engine::Button> doneButton;

    void Update() override;

private:
    void Build(engine::Transform* card);
    void StartClicks();
    void Finish();
    void Undo();
    void Store(int offsetMs);
    bool OnPad(const glm::vec2& position) const;
    void ShowState();

    settings::BeatCalibration _calibration;
    std::function<void(int)> _changed;
    engine::AudioSource* _click = nullptr;
    engine::ClipPtr _clickClip;
    // Mixer frame at which the first click is mixed (AudioMixer::mixedFrames()).
    double _firstClickFrame = 0.0;
    long long _startFrame = 0;
    bool _listening = false;
    bool _closed = false;
    int _previousMs = 0;
    bool _canUndo = false;
    std::string _resultLine;
    double _flashUntil = -1.0;
    engine::Image* _padImage = nullptr;
    engine::Text* _padCaption = nullptr;
    engine::Text* _progress = nullptr;
    engine::Text* _result = nullptr;
    engine::Text* _detail = nullptr;
};

}  // namespace ui
