/*
 * Keeps two bend components and publishes the pair whenever either is set. Until the player's
 * start event a coroutine keeps writing zero; the event ends it and launches one tween chain per
 * axis, where each finished move starts the next. The chains draw their own targets and pauses and
 * meet only in the published pair.
 */
#include "world/CurvedManager.h"

#include <cmath>

#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/tween/Tweens.h"

using namespace base;

namespace world {

void CurvedManager::SetX(float value) {
    _x = value;
    SetCurve(_x, _y);
}

void CurvedManager::SetY(float value) {
    _y = value;
    SetCurve(_x, _y);
}

void CurvedManager::SetCurve(float x, float y) {
    EventManager::DOCurve(TCurve{x, y});
}

void CurvedManager::Reset() {
    SetX(0.0f);
    SetY(0.0f);
}

void CurvedManager::ChangeCurveX() {
    // Leaves at most one tween per axis; two would fight over the same component.
    _x1.Kill();
    _x1 = MoveAxis(&CurvedManager::x, &CurvedManager::SetX, &CurvedManager::ChangeCurveX);
}

void CurvedManager::ChangeCurveY() {
    _y1.Kill();
    _y1 = MoveAxis(&CurvedManager::y, &CurvedManager::SetY, &CurvedManager::ChangeCurveY);
}

engine::Tween CurvedManager::MoveAxis(float (CurvedManager::*get)() const, void (CurvedManager::*set)(float),
                                      void (CurvedManager::*next)()) {
    float target = range();
    // With a base of 8 seconds, a move from 0 to 250 covers a quarter of the 1000-wide range and
    // takes 2 seconds.
    float base = duration();
    // A long way takes the whole base duration, a short way proportionally less.
    float seconds = base * std::fabs(target - (this->*get)()) / (rangeMax - rangeMin);
    float delay = wait();
    // Going through the setter makes each tween step publish the bend, not just the last one.
    return engine::Tweens::To(
               this, [this, get] { return (this->*get)(); }, [this, set](float v) { (this->*set)(v); }, target, seconds)
        .SetDelay(delay)
        // Slow motion must not slow the bend.
        .SetUpdate(true)
        .OnComplete([this, next] { (this->*next)(); });
}

void CurvedManager::OnPlayerStartEvent() {
    _startSub.Release();
    // The hold must end before the axes move, or it would pull the bend back to zero every tenth
    // of a second.
    StopAllCoroutines();
    Reset();
    ChangeCurveX();
    ChangeCurveY();
}

void CurvedManager::OnAnimFailEvent(AnimFail g) {
    // Other phases are ignored and keep the subscription; the start phase releases it, and no
    // tween is touched here.
    if (g != AnimFail::start) return;
    _failSub.Release();
}

void CurvedManager::Awake() {
    Reset();
}

void CurvedManager::OnEnable() {
    Reset();
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &CurvedManager::OnPlayerStartEvent);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &CurvedManager::OnAnimFailEvent);
}

void CurvedManager::Start() {
    StartCoroutine(HoldAtZero());
}

void CurvedManager::OnDisable() {
    Reset();
}

void CurvedManager::OnDestroy() {
    Reset();
}

float CurvedManager::duration() {
    return base::Utils::RandomRange(durationmin, durationmax);
}

float CurvedManager::wait() {
    return base::Utils::RandomRange(waitmin, waitmax);
}

float CurvedManager::range() {
    return base::Utils::RandomRange(rangeMin, rangeMax);
}

engine::Routine CurvedManager::HoldAtZero() {
    // The loop has no exit of its own; OnPlayerStartEvent ends it by stopping the coroutines.
    for (;;) {
        Reset();
        SetX(0.0f);
        SetY(0.0f);
        co_await engine::WaitForSeconds(holdInterval);
    }
}

}  // namespace world
