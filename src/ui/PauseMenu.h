#pragma once
#include <functional>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "engine/Component.h"
#include "engine/Object.h"


/// The run's pause. While a run is on (from its first tap to the start of its fall), the pause
/// key (P, a pad's Start), the back key, or the window losing the focus pauses it: the game's
/// clocks stand still (so every routine, tween, slow motion, fall and reload delay holds where
/// it is), the music holds its place, and a small panel offers Resume and Songs. Resume (or the
/// back key again) goes on exactly where the run stopped.
class PauseMenu : public engine::Component {
public:
    /// Drawing order of the panel's canvas (above the run's menus, below Settings).
    static constexpr int kSortingOrder = 95;

    /// Where Songs goes (set up with the scene: back to the song list).
    std::function<void()> toSongs;

    /// The scene's pause menu, or nullptr.
    static PauseMenu* Current();
    /// True while a run is on and not paused.
    bool canPause() const { return _running && !paused(); }
    bool paused() const { return _panel.get() != nullptr; }
    /// Pauses the run and shows the panel (nothing when it cannot pause).
    void Pause();
    /// Hides the panel and lets the run go on.
    void Resume();
    /// Resumes and goes back to the song list.
    void Songs();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerStartEvent();
    void OnAnimFailEvent(AnimFail fail);
    void Unfreeze();

    bool _running = false;
    bool _focused = true;
    engine::Handle<engine::GameObject> _panel;
    // Released right after each OnDisable.
    Subscription _startSub, _failSub;
};

