#pragma once
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

namespace world {

/// Drives the tube's bend, which the curve materials apply in their shaders.
///
/// Before the run starts it holds the bend at zero; from the player's start each axis moves on
/// its own endless chain of random pauses and moves to random targets, on real time. Every change
/// is published on the bus as a TCurve. Materials keep their values across scene loads, so the
/// bend returns to zero whenever the manager is created, activated, deactivated or destroyed.
class CurvedManager : public base::MonoBehaviorHelper {
public:
    /// Lowest bend target (a possible target).
    static constexpr float rangeMin = -500.0f;
    /// Bound of the bend targets (never a target itself).
    static constexpr float rangeMax = 500.0f;
    /// Bounds of the base duration of a move, in seconds.
    static constexpr float durationmin = 5.0f;
    static constexpr float durationmax = 10.0f;
    /// Bounds of the pause before each move, in seconds.
    static constexpr float waitmin = 2.0f;
    static constexpr float waitmax = 10.0f;
    /// Seconds between two writes of the zero bend before the run starts.
    static constexpr float holdInterval = 0.1f;

    /// The current first bend component.
    float x() const { return _x; }
    /// Stores the first component and publishes (new x, current y).
    void SetX(float value);
    /// The current second bend component.
    float y() const { return _y; }
    /// Stores the second component and publishes (current x, new y).
    void SetY(float value);

    /// Publishes the bend (x_, y_) on the bus.
    static void SetCurve(float x, float y);
    /// Sets x to 0, then y to 0, publishing both steps.
    void Reset();
    /// Starts the next move of the first axis: a pause, then a move to a random target.
    void ChangeCurveX();
    /// Starts the next move of the second axis.
    void ChangeCurveY();

    /// Bus handler: the run starts, so the hold ends and both axes start moving (once).
    void OnPlayerStartEvent();
    /// Bus handler: the run is lost; the bend stays where the stopped tweens left it.
    void OnAnimFailEvent(base::AnimFail g);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _x = 0.0f;
    float _y = 0.0f;
    engine::Tween _x1;
    engine::Tween _y1;

    // Base duration of a move.
    static float duration();
    // Pause before a move.
    static float wait();
    // Target of a move.
    static float range();
    // One move of an axis: the tween of `value` through `set`, restarting the chain on completion.
    engine::Tween MoveAxis(float (CurvedManager::*get)() const, void (CurvedManager::*set)(float),
                           void (CurvedManager::*next)());
    // Writes the zero bend now and again every holdInterval seconds.
    engine::Routine HoldAtZero();
    // Released right after each OnDisable.
    base::Subscription _startSub, _failSub;
};

}  // namespace world
