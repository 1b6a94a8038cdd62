#pragma once
#include <glm/glm.hpp>

#include "base/Event.h"
#include "base/InputTouch.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace ui {

/// The two hold cards of the run ("hold left", "hold right"): each lights up while its half of
/// the screen is held, and both fade out once the player has hopped both ways or the run has
/// gone on for `showSeconds`. Driven by the touch reports and the run's start and loss.
class HoldHints : public base::MonoBehaviorHelper {
public:
    /// One card: its group (faded) and its face (lit while its side is held).
    struct Card {
        engine::Handle<engine::CanvasGroup> group;
        engine::Handle<engine::Image> face;
    };
    Card left;
    Card right;

    /// Face colours at rest and while held.
    glm::vec4 restColour{1.0f, 1.0f, 1.0f, 0.62f};
    glm::vec4 litColour{1.0f, 0.86f, 0.35f, 0.95f};
    /// Seconds of real time after the start before the cards go in any case.
    float showSeconds = 8.0f;
    /// A hold counts as a hop once this long after the start (the player's first step waits as long).
    float firstHopSeconds = 1.0f;
    /// Seconds of the fade-out.
    float fadeSeconds = 0.6f;

    /// Bus and touch handlers.
    void OnPlayerStartEvent();
    void OnTouched(base::TouchDirection direction);

    /// Whether the cards are fading or gone.
    bool leaving() const { return _leaving; }
    /// The side held now (none when no finger is down).
    base::TouchDirection held() const { return _held; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();

    bool _started = false;
    float _sinceStart = 0.0f;
    bool _hoppedLeft = false;
    bool _hoppedRight = false;
    bool _leaving = false;
    float _alpha = 1.0f;
    base::TouchDirection _held = base::TouchDirection::none;
    // Released right after each OnDisable.
    base::Subscription _startSub, _touchSub;
};

}  // namespace ui
