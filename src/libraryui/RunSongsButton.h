#pragma once
#include "core/EventPayloads.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

/// Shows the run's Songs button once the fall that ends a run has finished, for as long as the
/// game-over menu of the run has no place for it.
class ShowAtGameOver : public engine::Component {
public:
    /// What appears at game over.
    engine::GameObject* target = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimFailEvent(AnimFail g);
};

namespace RunSongsButton {
/// Builds, in the current scene, a canvas with the Songs button (hidden until game over)
/// centred over the lower third of the screen, clear of the banner strip.
engine::GameObject* Build();
}  // namespace RunSongsButton
