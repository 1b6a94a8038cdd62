// Calibrating the beat offset by tapping along with a click: the median rule, and the panel
// driven by scripted taps on the audio clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TapInput.h"
#include "engine/input/TouchScript.h"
#include "engine/input/TouchScriptSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "settings/BeatCalibration.h"
#include "settings/PlayerSettings.h"
#include "ui/BackClosable.h"
#include "ui/BeatCalibrationPanel.h"
#include "ui/SettingsPanel.h"

using namespace ui;

using settings::BeatCalibration;
using settings::PlayerSettings;

TEST(BeatCalibrationTest, TheMedianTapRoundedToTenMillisecondsIsTheOffset) {
    struct Case {
        const char* what;
        std::vector<double> lateBy;  // seconds after each click, one tap per click
        std::optional<int> offsetMs;
    };
    const std::vector<Case> cases = {
        {"ten taps 40 ms late", std::vector<double>(10, 0.040), 40},
        {"ten taps 40 ms early", std::vector<double>(10, -0.040), -40},
        {"on the click", std::vector<double>(10, 0.0), 0},
        {"scattered around +37 ms", {0.030, 0.045, 0.037, 0.025, 0.050, 0.036, 0.041, 0.038}, 40},
        {"scattered around -23 ms", {-0.020, -0.030, -0.023, -0.010, -0.026, -0.022, -0.024}, -20},
        {"two taps far off do not move it",
         {0.040, 0.040, 0.190, 0.040, -0.180, 0.040, 0.040, 0.040, 0.040, 0.040},
         40},
        {"beyond the offset's range it stops at the end", std::vector<double>(8, 0.180), 150},
        {"five taps are too few", std::vector<double>(5, 0.040), std::nullopt},
    };
    for (const Case& c : cases) {
        BeatCalibration calibration;
        for (std::size_t k = 0; k < c.lateBy.size(); ++k)
            EXPECT_TRUE(calibration.AddTap(1.0 + 0.5 * k + c.lateBy[k])) << c.what;
        EXPECT_EQ(calibration.OffsetMs(), c.offsetMs) << c.what;
    }
}

TEST(BeatCalibrationTest, TapsBetweenClicksOrBeforeTheFirstAreNotCounted) {
    BeatCalibration calibration;
    EXPECT_FALSE(calibration.AddTap(0.25)) << "half way between two clicks";
    EXPECT_FALSE(calibration.AddTap(1.0 + 0.21));
    EXPECT_FALSE(calibration.AddTap(-0.3)) << "long before the first click";
    EXPECT_FALSE(calibration.AddTap(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(calibration.AddTap(-0.02)) << "just before the first click";
    EXPECT_TRUE(calibration.AddTap(2.0 - 0.19));
    ASSERT_EQ(calibration.taps(), 2);
    EXPECT_NEAR(calibration.offsets()[0], -0.02, 1e-12);
    EXPECT_NEAR(calibration.offsets()[1], -0.19, 1e-12);
    EXPECT_NEAR(BeatCalibration::FromNearestClick(3.26), -0.24, 1e-12);
    EXPECT_EQ(settings::BeatOffsetText(40), "+40 ms");
    EXPECT_EQ(settings::BeatOffsetText(-30),
              "\xE2\x88\x92"
              "30 ms");
    EXPECT_EQ(settings::BeatOffsetText(0), "0 ms");
}

namespace {
// The panel opened from Settings and tapped by a touch script, at a chosen frame rate.
class BeatCalibrationPanelTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Prefs::Load(dir / "prefs.json");
    }
    static glm::vec2 Centre(const engine::Component* target) {
        auto corners = target->GetComponent<engine::RectTransform>()->GetWorldCorners();
        glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        return {centre.x, static_cast<float>(engine::Screen::height()) - centre.y};
    }
    void Tap(const engine::Component* target) {
        engine::Input::FingerDown(0, Centre(target));
        Step(1, frame);
        engine::Input::FingerUp(0);
        Step(2, frame);
    }
    // Opens Settings and taps "Calibrate".
    BeatCalibrationPanel* OpenFromSettings() {
        settingsPanel = SettingsPanel::Open();
        Step(1, frame);
        Tap(settingsPanel->calibrateButton.get());
        return BeatCalibrationPanel::Current();
    }
    // A touch script line tapping `target` at a moment.
    static std::string TapLine(double moment, const engine::Component* target) {
        const glm::vec2 at = Centre(target) / glm::vec2(engine::Screen::width(), engine::Screen::height());
        char line[96];
        std::snprintf(line, sizeof line, "%.6f tap %.4f %.4f\n", moment, at.x, at.y);
        return line;
    }
    // Plays a script and steps until the panel stops listening.
    void Play(const std::string& script) {
        std::string error;
        auto parsed = engine::TouchScript::Parse(script, error);
        ASSERT_TRUE(parsed) << error;
        engine::Input::AddSource(std::make_shared<engine::TouchScriptSource>(*parsed));
        ASSERT_TRUE(StepUntil([] { return !BeatCalibrationPanel::Current()->listening(); }, 4000, frame));
    }
    // The texts shown under an object, joined by newlines.
    static std::string Shown(const engine::GameObject* root) {
        std::string all;
        std::vector<const engine::Transform*> todo{root->transform()};
        while (!todo.empty()) {
            const engine::Transform* t = todo.back();
            todo.pop_back();
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (auto* text = t->gameObject()->GetComponent<engine::Text>()) all += text->text + "\n";
            for (const engine::Transform* child : t->children()) todo.push_back(child);
        }
        return all;
    }

    TempDir dir;
    double frame = 1.0 / 60.0;
    SettingsPanel* settingsPanel = nullptr;
};
}  // namespace

TEST_F(BeatCalibrationPanelTest, TapsFortyMillisecondsLateGivePlusFortyAtAnyFrameRate) {
    for (double fps : {60.0, 30.0, 144.0, 47.0}) {
        SCOPED_TRACE(fps);
        engine::World::Get().Clear();
        frame = 1.0 / fps;
        BeatCalibrationPanel* calibration = OpenFromSettings();
        ASSERT_NE(calibration, nullptr);
        EXPECT_TRUE(calibration->listening());
        EXPECT_NE(Shown(calibration->gameObject()).find("0 of 10 taps"), std::string::npos);
        std::string script;
        for (int k = 1; k <= 10; ++k) script += TapLine(calibration->ClickMoment(k) + 0.040, calibration->tapPad.get());
        Play(script);
        ASSERT_EQ(calibration->calibration().taps(), 10);
        // Within a sample: offline mixing hands over whole frames, carrying the fraction.
        for (double offset : calibration->calibration().offsets()) EXPECT_NEAR(offset, 0.040, 1.0 / 48000.0);
        EXPECT_EQ(PlayerSettings::Applied().beatOffsetMs, 40);
        EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, 40);
        EXPECT_EQ(settingsPanel->shown().beatOffsetMs, 40) << "Settings shows the new offset";
        EXPECT_EQ(calibration->resultLine(), "Beat offset +40 ms (was 0 ms)");
        EXPECT_NE(Shown(calibration->gameObject()).find("Your taps came 40 ms after the click"), std::string::npos);
        // Undo brings back the offset from before; Done closes the panel, Settings stays.
        Tap(calibration->undoButton.get());
        EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, 0);
        EXPECT_EQ(settingsPanel->shown().beatOffsetMs, 0);
        EXPECT_EQ(calibration->resultLine(), "Beat offset back to 0 ms");
        EXPECT_FALSE(calibration->undoButton->interactable);
        Tap(calibration->doneButton.get());
        EXPECT_EQ(BeatCalibrationPanel::Current(), nullptr);
        EXPECT_EQ(SettingsPanel::Current(), settingsPanel);
    }
}

TEST_F(BeatCalibrationPanelTest, AMissedClickAndAStrayTapDoNotSpoilTheMedian) {
    PlayerSettings start = PlayerSettings::Load();
    start.beatOffsetMs = -50;
    start.SaveAndApply();
    BeatCalibrationPanel* calibration = OpenFromSettings();
    ASSERT_NE(calibration, nullptr);
    std::string script;
    for (int k = 1; k <= 12; ++k) {
        if (k == 4) continue;  // a click the player missed
        const double late = k == 7 ? 0.160 : k == 9 ? -0.120 : 0.020 + 0.002 * (k % 3);
        script += TapLine(calibration->ClickMoment(k) + late, calibration->tapPad.get());
        // A touch beside the circle is no tap.
        if (k == 2) script += std::to_string(calibration->ClickMoment(k) + 0.1) + " tap 0.05 0.05\n";
    }
    Play(script);
    EXPECT_EQ(calibration->calibration().taps(), 10);
    EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, 20);
    EXPECT_EQ(calibration->resultLine(),
              "Beat offset +20 ms (was \xE2\x88\x92"
              "50 ms)");
}

TEST_F(BeatCalibrationPanelTest, TooFewTapsChangeNothingAndSaySo) {
    PlayerSettings start = PlayerSettings::Load();
    start.beatOffsetMs = 30;
    start.SaveAndApply();
    BeatCalibrationPanel* calibration = OpenFromSettings();
    ASSERT_NE(calibration, nullptr);
    std::string script;
    for (int k = 1; k <= 4; ++k) script += TapLine(calibration->ClickMoment(k) + 0.040, calibration->tapPad.get());
    Play(script);  // the clicks run out
    EXPECT_EQ(calibration->calibration().taps(), 4);
    EXPECT_EQ(calibration->resultLine(), "Too few taps: the beat offset stays +30 ms");
    EXPECT_NE(Shown(calibration->gameObject()).find("4 taps of the 6 needed"), std::string::npos);
    EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, 30);
    EXPECT_FALSE(calibration->undoButton->interactable);
    EXPECT_FALSE(calibration->tapPad->interactable);
    // Stop ends a second round early, with the same answer.
    Tap(calibration->againButton.get());
    EXPECT_TRUE(calibration->listening());
    Tap(calibration->stopButton.get());
    EXPECT_FALSE(calibration->listening());
    EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, 30);
}

// Keys and a pad's A (pressed at the focused button, which starts on the circle) count at the
// moment they happened within a frame (the window backend stamps them), not at the frame that
// sees them.
TEST_F(BeatCalibrationPanelTest, KeyAndPadPressesCountAtTheirOwnMoment) {
    frame = 1.0 / 30.0;
    BeatCalibrationPanel* calibration = OpenFromSettings();
    ASSERT_NE(calibration, nullptr);
    Step(1, frame);
    EXPECT_EQ(engine::UiFocus::focused(), calibration->tapPad->gameObject());
    int k = 1;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Each press is pushed in the frame after it happened, as events are.
            if (k <= 10 && engine::Time::platformTime() > calibration->ClickMoment(k) - 0.030) {
                const double moment = calibration->ClickMoment(k) - 0.030;
                if (k % 2 == 0)
                    engine::TapInput::Press(moment);
                else
                    engine::TapInput::Press(moment, engine::UiFocus::FocusedPoint());
                ++k;
            }
            return !calibration->listening();
        },
        2000, frame));
    EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, -30);
    EXPECT_EQ(calibration->resultLine(),
              "Beat offset \xE2\x88\x92"
              "30 ms (was 0 ms)");
    // Once done, a press too many lands on Done, which keeps the result.
    Step(1, frame);
    EXPECT_EQ(engine::UiFocus::focused(), calibration->doneButton->gameObject());
}

TEST_F(BeatCalibrationPanelTest, TheClickIsHeardWhereTheClockSaysAndBackClosesThePanel) {
    BeatCalibrationPanel* calibration = OpenFromSettings();
    ASSERT_NE(calibration, nullptr);
    // The click's loud first frame is heard at ClickMoment: read the heard output there.
    auto* click = calibration->gameObject()->GetComponentInChildren<engine::AudioSource>();
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->isPlaying());
    ASSERT_TRUE(StepUntil([&] { return engine::Time::platformTime() > calibration->ClickMoment(3) + 0.05; }));
    std::vector<float> heard(256);
    // How far the click's moment lies from the sample heard now (offline: the last mixed one).
    const engine::AudioMixer& mixer = engine::AudioMixer::Get();
    const double shift = mixer.HeardFrameAt(calibration->ClickMoment(3)) - static_cast<double>(mixer.mixedFrames());
    click->GetOutputDataAt(heard, 0, static_cast<std::int64_t>(std::lround(shift)) + 128);
    float before = 0.0f, after = 0.0f;
    for (int i = 0; i < 128; ++i) before = std::max(before, std::abs(heard[i]));
    for (int i = 128; i < 256; ++i) after = std::max(after, std::abs(heard[i]));
    EXPECT_EQ(before, 0.0f) << "silence up to the click";
    EXPECT_GT(after, 0.3f) << "the click from its moment on";
    // The back key closes the calibration first, and the click with it.
    ASSERT_TRUE(BackClosable::CloseTopmost());
    Step();
    EXPECT_EQ(BeatCalibrationPanel::Current(), nullptr);
    EXPECT_EQ(SettingsPanel::Current(), settingsPanel);
}
