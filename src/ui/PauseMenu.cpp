/*
 * Freezes and releases the game around a panel and a 3-2-1 count-in. Two events track whether a
 * run is on, and Update polls the focus and the pause key to choose between Pause and Resume. The
 * handles _panel and _countIn are the state that paused() and countingIn() test, so each path that
 * destroys one of these objects also drops its handle. Time and the mixer stop in Pause and go on
 * in Unfreeze, reached from the end of the count-in, from Songs and from OnDestroy.
 */
#include "ui/PauseMenu.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "base/EventManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/BackClosable.h"
#include "ui/PanelWidgets.h"

using namespace base;

namespace ui {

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
    // Taking the present focus here keeps a window that is already in the background from counting
    // as a fresh loss.
    _focused = engine::Application::isFocused();
}

void PauseMenu::OnDestroy() {
    // The scene ends (Songs, a reload): the next one starts with running clocks.
    if (engine::GameObject* countIn = _countIn.get()) engine::Destroy(countIn);
    Unfreeze();
}

void PauseMenu::OnPlayerStartEvent() {
    _running = true;
}

void PauseMenu::OnAnimFailEvent(AnimFail fail) {
    if (fail == AnimFail::start) _running = false;
}

void PauseMenu::Update() {
    const bool focused = engine::Application::isFocused();
    // True just in the frame the focus goes, so a window left in the background does not pause
    // again and again.
    const bool lostFocus = _focused && !focused;
    _focused = focused;
    if (lostFocus || engine::PointerInput::KeyPressed(engine::NavKey::Pause)) {
        // With the panel already up, the key resumes but a loss of focus does not, even when both
        // fall in one frame.
        if (canPause() || countingIn())
            Pause();
        else if (paused() && !lostFocus)
            Resume();
    }
    // Runs after the check above, so a pause in the very frame the count-in would end still wins.
    UpdateCountIn();
}

void PauseMenu::Pause() {
    if (countingIn()) {
        // Paused again before the count-in ended: the clocks never went on.
        engine::Destroy(_countIn.get());
        _countIn.reset();
        ShowPanel();
        return;
    }
    if (!canPause()) return;
    engine::Time::SetPaused(true);
    engine::AudioMixer::Get().SetPaused(true);
    ShowPanel();
}

void PauseMenu::ShowPanel() {
    using namespace panel;
    engine::Transform* card = Overlay("PausePanel", kSortingOrder, kCard);
    engine::GameObject* root = Root(card);
    _panel = root;
    Label("Title", card, "Paused", 68, {kButton.x, 100.0f}, {0.0f, 180.0f}, engine::TextAnchor::MiddleCenter);
    TextButton("Resume", card, "Resume", kButton, {0.0f, 30.0f}, colors::kAccent, colors::kOnAccent,
               [this] { Resume(); });
    TextButton("Songs", card, "Songs", kButton, {0.0f, -130.0f}, colors::kControl, colors::kText, [this] { Songs(); });
    auto* back = root->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [this] { Resume(); };
}

void PauseMenu::Resume() {
    engine::GameObject* panel = _panel.get();
    // A second call finds the handle empty and so cannot start a second count-in.
    if (!panel) return;
    engine::Destroy(panel);
    _panel.reset();
    StartCountIn();
}

void PauseMenu::StartCountIn() {
    // A big number over the run, on a canvas of its own that takes no touch.
    auto* root = engine::GameObject::Create("CountIn");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
    canvas->sortingOrder = kSortingOrder;
    engine::Text* number = panel::Label("Number", root->transform(), "", 360, {600.0f, 460.0f}, {0.0f, 120.0f},
                                        engine::TextAnchor::MiddleCenter, panel::colors::kAccent);
    number->outlineColor = panel::colors::kCard;
    number->outlineWidth = 10.0f;
    // The back key during the count-in pauses again rather than leave the run.
    auto* back = root->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [this] { Pause(); };
    _countIn = root;
    _countInText = number;
    _countInStart = engine::Time::platformTime();
    // 0 is never a shown number, so the call below writes the 3 at once.
    _countInShown = 0;
    UpdateCountIn();
}

void PauseMenu::UpdateCountIn() {
    engine::GameObject* root = _countIn.get();
    if (!root) return;
    const double elapsed = engine::Time::platformTime() - _countInStart;
    // At 0.8 s a step, 0 s gives 3, 0.8 s gives 2, 1.6 s gives 1 and 2.4 s gives 0; a long frame
    // may land below 0. The tiny addend lets a quotient that rounding left just under a whole
    // number count as that number.
    const int left = 3 - static_cast<int>(std::floor(elapsed / kCountInStepSeconds + 1e-9));
    if (left <= 0) {
        engine::Destroy(root);
        _countIn.reset();
        Unfreeze();
        return;
    }
    if (left != _countInShown) {
        _countInShown = left;
        if (engine::Text* text = _countInText.get()) text->text = std::to_string(left);
        engine::Trace::Record("app", "count-in", nlohmann::json::array({left}));
    }
}

void PauseMenu::Songs() {
    engine::GameObject* panel = _panel.get();
    if (!panel) return;
    engine::Destroy(panel);
    _panel.reset();
    // Leaving the run needs no count-in.
    Unfreeze();
    // Called last, with the panel dropped and the clocks running, and skipped when nothing is set.
    if (toSongs) toSongs();
}

void PauseMenu::Unfreeze() {
    engine::Time::SetPaused(false);
    engine::AudioMixer::Get().SetPaused(false);
}

}  // namespace ui
