/*
 * Freezes and releases a run. Events keep track of whether a run is on, Update turns key presses
 * and focus loss into Pause or Resume, and the panel's handle doubles as the paused state. Pause
 * stops the game clock and the mixer together before building the panel, and Unfreeze starts both
 * again.
 */
#include "ui/PauseMenu.h"

#include "base/EventManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/PointerInput.h"
#include "ui/BackClosable.h"
#include "ui/PanelWidgets.h"

namespace {
constexpr glm::vec2 kCard{760.0f, 560.0f};
constexpr glm::vec2 kButton{600.0f, 120.0f};
}  // namespace

PauseMenu* PauseMenu::Current() {
    return engine::World::Get().FindObjectOfType<PauseMenu>();
}

void PauseMenu::OnEnable() {
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &PauseMenu::OnPlayerStartEvent);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &PauseMenu::OnAnimFailEvent);
    // Taken from the real window state, so enabling the component in an unfocused window doesn't
    // count as losing the focus.
    _focused = engine::Application::isFocused();
}

void PauseMenu::OnDestroy() {
    // The scene ends (Songs, a reload): the next one starts with running clocks.
    Unfreeze();
}

void PauseMenu::OnPlayerStartEvent() { _running = true; }

void PauseMenu::OnAnimFailEvent(AnimFail fail) {
    if (fail == AnimFail::start) _running = false;
}

void PauseMenu::Update() {
    const bool focused = engine::Application::isFocused();
    // True only in the frame where the focus goes. Such a loss can pause but never resume, so
    // leaving the window while paused keeps the panel up.
    const bool lostFocus = _focused && !focused;
    _focused = focused;
    if (lostFocus || engine::PointerInput::KeyPressed(engine::NavKey::Pause)) {
        if (canPause()) Pause();
        else if (paused() && !lostFocus) Resume();
    }
}

void PauseMenu::Pause() {
    if (!canPause()) return;
    engine::Time::SetPaused(true);
    engine::AudioMixer::Get().SetPaused(true);

    using namespace panel;
    engine::Transform* card = Overlay("PausePanel", kSortingOrder, kCard);
    engine::GameObject* root = Root(card);
    _panel = root;
    Label("Title", card, "Paused", 68, {kButton.x, 100.0f}, {0.0f, 180.0f}, engine::TextAnchor::MiddleCenter);
    TextButton("Resume", card, "Resume", kButton, {0.0f, 30.0f}, colors::kAccent, colors::kOnAccent,
               [this] { Resume(); });
    TextButton("Songs", card, "Songs", kButton, {0.0f, -130.0f}, colors::kControl, colors::kText,
               [this] { Songs(); });
    auto* back = root->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [this] { Resume(); };
}

void PauseMenu::Resume() {
    engine::GameObject* panel = _panel.get();
    if (!panel) return;
    engine::Destroy(panel);
    // Clearing the handle makes paused() false at once, without relying on when the object is
    // really destroyed.
    _panel.reset();
    Unfreeze();
}

void PauseMenu::Songs() {
    // Resumes first, so the callback runs with clocks and sound going. Without a callback this is
    // a plain Resume.
    Resume();
    if (toSongs) toSongs();
}

void PauseMenu::Unfreeze() {
    engine::Time::SetPaused(false);
    engine::AudioMixer::Get().SetPaused(false);
}
