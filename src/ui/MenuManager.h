#pragma once
#include <vector>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"

namespace engine {
class CanvasGroup;
}

namespace ui {

/// Shows and hides the start menu and the game-over menu in step with the run: the start menu
/// flips in when the intro ends and out at the first tap; the game-over menu flips in when the
/// failure sequence ends. Each handler acts once per activation.
class MenuManager : public base::MonoBehaviorHelper {
public:
    /// The groups forming the start menu.
    std::vector<engine::Handle<engine::CanvasGroup>> canvasGroupStart;
    /// The groups forming the game-over menu.
    std::vector<engine::Handle<engine::CanvasGroup>> canvasGroupGameOver;

    void OnAnimIntroEvent(base::AnimIntro g);
    void OnPlayerStartEvent();
    void OnAnimFailEvent(base::AnimFail g);

    void Awake() override;
    void OnEnable() override;

private:
    // Released right after each OnDisable.
    base::Subscription _introSub, _startSub, _failSub;
};

}  // namespace ui
