#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "settings/PlayerSettings.h"
#include "ui/BackClosable.h"
#include "ui/FlashNotice.h"
#include "ui/SettingsPanel.h"
#include "ui/VolumeSlider.h"

using namespace ui;

using engine::AudioGroup;
using engine::AudioMixer;
using engine::Prefs;
using settings::PlayerSettings;

namespace {
// The panels driven through real taps on the headless screen.
class SettingsPanelTest : public TestWorld {
protected:
    // Presses and lifts a finger on the middle of a button, as a player's tap.
    void Tap(const engine::Component* target) {
        auto corners = target->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle whatever the
        // button's size.
        glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        // Touch y runs the other way from world y: on a screen 600 high, a centre at y 100 is
        // touched at 500.
        glm::vec2 touch{centre.x, static_cast<float>(engine::Screen::height()) - centre.y};
        engine::Input::FingerDown(0, touch);
        // The press gets a frame of its own before the lift. The two frames after the lift let the
        // click and what it sets off run before the caller checks anything.
        Step();
        engine::Input::FingerUp(0);
        Step(2);
    }
    // Every object under root (root included), depth first.
    static std::vector<const engine::GameObject*> Under(const engine::GameObject* root) {
        std::vector<const engine::GameObject*> out;
        // A stack in place of recursion. The last child pushed is taken first, so siblings come
        // out in reverse order, and ButtonNamed finds the last of several siblings with the same
        // name.
        std::vector<const engine::Transform*> todo{root->transform()};
        while (!todo.empty()) {
            const engine::Transform* t = todo.back();
            todo.pop_back();
            out.push_back(t->gameObject());
            for (const engine::Transform* child : t->children()) todo.push_back(child);
        }
        return out;
    }
    // The texts under an object, joined by newlines.
    static std::string Texts(const engine::GameObject* root) {
        // The newline after each text keeps a search from matching across the end of one label and
        // the start of the next.
        std::string all;
        for (const engine::GameObject* go : Under(root))
            if (auto* text = go->GetComponent<engine::Text>()) all += text->text + "\n";
        return all;
    }
    // The button object called `name` under root.
    static engine::Button* ButtonNamed(const engine::GameObject* root, const std::string& name) {
        // The name is that of the object, not the text on the button. With no match the result is
        // null, which Tap can't take, so the name must exist under root.
        for (const engine::GameObject* go : Under(root))
            if (auto* b = go->GetComponent<engine::Button>(); b && go->name() == name) return b;
        return nullptr;
    }
};
}  // namespace

TEST_F(SettingsPanelTest, TapsChangeStoreAndApplyEachSetting) {
    TempDir dir;
    Prefs::Load(dir / "prefs.json");
    SettingsPanel* panel = SettingsPanel::Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SettingsPanel::Open(), panel) << "a second Open shows the same panel";
    Step();
    const std::string shown = Texts(panel->gameObject());
    for (const char* label :
         {"Settings", "Music volume", "Effects volume", "Full screen", "Reduce flashing", "Close", "100%"})
        EXPECT_NE(shown.find(label), std::string::npos) << label;

    for (int i = 0; i < 3; ++i) Tap(panel->musicDown.get());
    Tap(panel->effectsDown.get());
    Tap(panel->reduceFlashingSwitch.get());
    Tap(panel->fullScreenSwitch.get());
    const PlayerSettings want{0.7f, 0.9f, true, true};
    EXPECT_NEAR(panel->shown().musicVolume, want.musicVolume, 1e-6f);
    EXPECT_NE(Texts(panel->gameObject()).find("70%"), std::string::npos);
    // Applied at once...
    EXPECT_NEAR(AudioMixer::Get().groupVolume(AudioGroup::Music), 0.7f, 1e-6f);
    EXPECT_NEAR(AudioMixer::Get().groupVolume(AudioGroup::Effects), 0.9f, 1e-6f);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(PlayerSettings::ReduceFlashing());
    // ...and written to the file, so a new launch finds them.
    Prefs::Reset();
    Prefs::Load(dir / "prefs.json");
    PlayerSettings stored = PlayerSettings::Load();
    EXPECT_NEAR(stored.musicVolume, want.musicVolume, 1e-6f);
    EXPECT_NEAR(stored.effectsVolume, want.effectsVolume, 1e-6f);
    EXPECT_EQ(stored.fullScreen, want.fullScreen);
    EXPECT_EQ(stored.reduceFlashing, want.reduceFlashing);

    bool closed = false;
    panel->onClosed.AddListener([&] { closed = true; });
    Tap(panel->closeButton.get());
    EXPECT_TRUE(closed);
    EXPECT_EQ(SettingsPanel::Current(), nullptr);
}

TEST_F(SettingsPanelTest, VolumeStepsStopAtTheEnds) {
    SettingsPanel* panel = SettingsPanel::Open();
    Step();
    Tap(panel->musicUp.get());
    EXPECT_FLOAT_EQ(panel->shown().musicVolume, 1.0f);
    EXPECT_FALSE(panel->musicUp->interactable);
    for (int i = 0; i < 12; ++i) Tap(panel->musicDown.get());
    EXPECT_FLOAT_EQ(panel->shown().musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(AudioMixer::Get().groupVolume(AudioGroup::Music), 0.0f);
    EXPECT_FALSE(panel->musicDown->interactable);
    EXPECT_TRUE(panel->musicUp->interactable);
}

TEST_F(SettingsPanelTest, FlashNoteShowsOnFirstLaunchOnlyAndPointsToTheSetting) {
    TempDir dir;
    Prefs::Load(dir / "prefs.json");
    engine::GameObject* note = FlashNotice::ShowOnce();
    ASSERT_NE(note, nullptr);
    Step();
    EXPECT_NE(Texts(note).find("\"Reduce flashing\" in Settings"), std::string::npos);
    // The note is still open here, so null means "already shown", not "none on screen".
    EXPECT_EQ(FlashNotice::ShowOnce(), nullptr) << "shown once per data folder";
    // Its Settings button swaps the note for the panel.
    Tap(ButtonNamed(note, "Settings"));
    EXPECT_EQ(FlashNotice::Current(), nullptr);
    EXPECT_NE(SettingsPanel::Current(), nullptr);

    // The next launch remembers it from the file.
    engine::World::Get().Clear();
    // With the world cleared and Prefs reset, only the file can still know that the note was
    // shown.
    Prefs::Reset();
    Prefs::Load(dir / "prefs.json");
    EXPECT_EQ(FlashNotice::ShowOnce(), nullptr);
    EXPECT_EQ(FlashNotice::Current(), nullptr);
}

TEST_F(SettingsPanelTest, FlashNoteOkClosesIt) {
    // No file is loaded here: the test counts on preferences that hold no mark of an earlier
    // showing.
    engine::GameObject* note = FlashNotice::ShowOnce();
    ASSERT_NE(note, nullptr);
    Step();
    Tap(ButtonNamed(note, "OK"));
    EXPECT_EQ(FlashNotice::Current(), nullptr);
    EXPECT_EQ(SettingsPanel::Current(), nullptr);
}

TEST_F(SettingsPanelTest, BeatSyncAndBeatOffsetAreChosenStoredAndApplied) {
    TempDir dir;
    Prefs::Load(dir / "prefs.json");
    SettingsPanel* panel = SettingsPanel::Open();
    Step();
    for (const char* label :
         {"Beat sync", "Classic", "Tight", "Tight, the default, follows the drums", "Beat offset", "0 ms"})
        EXPECT_NE(Texts(panel->gameObject()).find(label), std::string::npos) << label;
    // A player who never chose has Tight; choosing Classic is stored and stands.
    EXPECT_EQ(panel->shown().beatSync, settings::BeatSync::Tight);
    Tap(panel->beatSyncClassic.get());
    for (int i = 0; i < 3; ++i) Tap(panel->beatOffsetUp.get());
    EXPECT_EQ(panel->shown().beatSync, settings::BeatSync::Classic);
    EXPECT_EQ(PlayerSettings::Applied().beatSync, settings::BeatSync::Classic);
    EXPECT_EQ(PlayerSettings::Applied().beatOffsetMs, 30);
    EXPECT_NE(Texts(panel->gameObject()).find("+30 ms"), std::string::npos);
    Prefs::Reset();
    Prefs::Load(dir / "prefs.json");
    EXPECT_EQ(PlayerSettings::Load().beatSync, settings::BeatSync::Classic);
    EXPECT_EQ(PlayerSettings::Load().beatOffsetMs, 30);
    // The offset stops at -150 ms, and Tight can be chosen again.
    for (int i = 0; i < 25; ++i) Tap(panel->beatOffsetDown.get());
    EXPECT_EQ(panel->shown().beatOffsetMs, -150);
    EXPECT_FALSE(panel->beatOffsetDown->interactable);
    EXPECT_NE(Texts(panel->gameObject())
                  .find("\xE2\x88\x92"
                        "150 ms"),
              std::string::npos);
    Tap(panel->beatSyncTight.get());
    EXPECT_EQ(PlayerSettings::Applied().beatSync, settings::BeatSync::Tight);
}

// The back key's order: the topmost open panel closes first (Settings above the flashing
// note), then the next; with none open nothing is closed.
TEST_F(SettingsPanelTest, TheTopmostPanelClosesFirst) {
    engine::GameObject* note = FlashNotice::Show();
    SettingsPanel* panel = SettingsPanel::Open();
    Step();
    ASSERT_TRUE(BackClosable::CloseTopmost());
    // The check waits a frame, so that a close which finishes during the frame is seen as done.
    Step();
    EXPECT_EQ(SettingsPanel::Current(), nullptr);
    EXPECT_EQ(FlashNotice::Current(), note);
    ASSERT_TRUE(BackClosable::CloseTopmost());
    Step();
    EXPECT_EQ(FlashNotice::Current(), nullptr);
    // False is how the caller learns that there was nothing to close.
    EXPECT_FALSE(BackClosable::CloseTopmost());
    (void)panel;
}

// The volume bar is a slider: a press sets the volume where it lands, a drag follows the finger
// until it lifts, and with the focus Left and Right step it by 10%.
TEST_F(SettingsPanelTest, TheVolumeBarFollowsPressDragAndKeys) {
    TempDir dir;
    Prefs::Load(dir / "prefs.json");
    SettingsPanel* panel = SettingsPanel::Open();
    Step();
    VolumeSlider* slider = panel->musicSlider();
    ASSERT_NE(slider, nullptr);
    // The bar's ends on the screen (touch pixels, y down).
    auto corners = slider->bar->GetWorldCorners();
    const float left = corners[0].x, right = corners[2].x;
    const float y = static_cast<float>(engine::Screen::height()) - (corners[0].y + corners[2].y) * 0.5f;
    auto at = [&](float fraction) { return glm::vec2(left + (right - left) * fraction, y); };
    engine::Input::FingerDown(0, at(0.25f));
    Step();
    EXPECT_NEAR(PlayerSettings::Load().musicVolume, 0.25f, 0.011f) << "a press sets the volume where it lands";
    engine::Input::FingerMove(0, at(0.8f));
    Step();
    EXPECT_NEAR(PlayerSettings::Load().musicVolume, 0.8f, 0.011f) << "the drag is followed";
    EXPECT_NEAR(AudioMixer::Get().groupVolume(AudioGroup::Music), 0.8f, 0.011f) << "and applied";
    engine::Input::FingerMove(0, at(1.4f));
    Step();
    EXPECT_EQ(PlayerSettings::Load().musicVolume, 1.0f) << "past the end is the end";
    engine::Input::FingerUp(0);
    Step(2);
    engine::Input::FingerDown(0, at(0.1f));
    engine::Input::FingerUp(0);
    Step(3);
    EXPECT_NEAR(PlayerSettings::Load().musicVolume, 0.1f, 0.011f) << "a tap sets it too";
    // With the focus, the keys step it in whole tenths.
    engine::UiFocus::Focus(slider->gameObject());
    for (engine::NavKey k : {engine::NavKey::Right, engine::NavKey::Right, engine::NavKey::Left}) {
        engine::PointerInput::KeyDown(k);
        Step();
    }
    EXPECT_NEAR(PlayerSettings::Load().musicVolume, 0.2f, 1e-6f);
    EXPECT_EQ(engine::UiFocus::focused(), slider->gameObject()) << "the keys moved the focus off the slider";
    EXPECT_EQ(Texts(panel->gameObject()).find("20%") != std::string::npos, true);
}

// F11 (the window's own switch) while the panel is open: the switch follows the window, and
// the stored choice is what the window shows, so the next launch opens as it was left.
TEST_F(SettingsPanelTest, TheFullScreenSwitchAndTheStoredChoiceFollowTheWindow) {
    TempDir dir;
    Prefs::Load(dir / "prefs.json");
    PlayerSettings::LoadAndApply();
    SettingsPanel* panel = SettingsPanel::Open();
    Step();
    Tap(panel->fullScreenSwitch.get());
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(PlayerSettings::Load().fullScreen);
    // The window leaves full screen by itself (F11).
    engine::Screen::ReportFullScreen(false);
    Step();
    EXPECT_FALSE(panel->shown().fullScreen) << "the switch stayed on";
    EXPECT_FALSE(PlayerSettings::Load().fullScreen) << "the stored choice stayed on";
    EXPECT_NE(ReadText(dir / "prefs.json").find(R"("SETTINGS_FULL_SCREEN":0)"), std::string::npos);
    // And back, with the panel closed.
    panel->Close();
    Step();
    engine::Screen::ReportFullScreen(true);
    Step();
    EXPECT_TRUE(PlayerSettings::Load().fullScreen);
}
