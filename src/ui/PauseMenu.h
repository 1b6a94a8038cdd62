#pragma once
#include <functional>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace ui {

/// The run's pause. While a run is on (from its first tap to the start of its fall), the pause
/// key (P, a pad's Start), the back key, or the window losing the focus pauses it: the game's
/// clocks stand still (so every routine, tween, slow motion, fall and reload delay holds where
/// it is), the music holds its place, and a small panel offers Resume and Songs. Resume (or the
/// back key again) counts in, 3, 2, 1, while the clocks still stand, and then goes on exactly
/// where the run stopped; the pause key, the back key or losing the focus during the count-in
/// pauses again.
class PauseMenu : public engine::Component {
public:
    /// Drawing order of the panel's canvas (above the run's menus, below Settings).
    static constexpr int kSortingOrder = 95;
    /// Real seconds each number of the count-in shows (3, 2, 1).
    static constexpr double kCountInStepSeconds = 0.8;

    /// Where Songs goes (set up with the scene: back to the song list).
    std::function<void()> toSongs;

    /// The scene's pause menu, or nullptr.
    static PauseMenu* Current();
    /// True while a run is on and neither paused nor counting in.
    bool canPause() const { return _running && !paused() && !countingIn(); }
    bool paused() const { return _panel.get() != nullptr; }
    /// True from Resume until the count-in ends (the clocks still stand).
    bool countingIn() const { return _countIn.get() != nullptr; }
    /// Pauses the run and shows the panel (nothing when it cannot pause); during a count-in,
    /// stops it and shows the panel again.
    void Pause();
    /// Hides the panel and counts in; the run goes on when the count-in ends.
    void Resume();
    /// Resumes and goes back to the song list.
    void Songs();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerStartEvent();
    void OnAnimFailEvent(base::AnimFail fail);
    void Unfreeze();
    void ShowPanel();
    void StartCountIn();
    void UpdateCountIn();

    bool _running = false;
    bool _focused = true;
    engine::Handle<engine::GameObject> _panel;
    // The count-in's canvas and number while it runs, and when it began (platform time, which
    // goes on while the game's clocks stand).
    engine::Handle<engine::GameObject> _countIn;
    engine::Handle<engine::Text> _countInText;
    double _countInStart = 0.0;
    int _countInShown = 0;
    // Released right after each OnDisable.
    base::Subscription _startSub, _failSub;
};

}  // namespace ui
