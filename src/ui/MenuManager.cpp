/*
 * Switches two sets of canvas groups as the run moves from intro to play to failure. Awake puts
 * both sets in their hidden state, then each handler sets both, so no handler depends on what the
 * one before it left behind.
 */
#include "ui/MenuManager.h"

#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/ui/CanvasGroup.h"

using namespace base;

namespace ui {

void MenuManager::Awake() {
    base::Utils::ActivateCanavsGroup(canvasGroupStart, 0.0f, 0.0f, 0.0f);
    base::Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 0.0f, 0.0f);
}

void MenuManager::OnEnable() {
    _introSub = EventManager::OnAnimIntroEvent.Connect(this, &MenuManager::OnAnimIntroEvent);
    _startSub = EventManager::OnPlayerStartEvent.Connect(this, &MenuManager::OnPlayerStartEvent);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &MenuManager::OnAnimFailEvent);
}

void MenuManager::OnAnimIntroEvent(AnimIntro g) {
    if (g != AnimIntro::end) return;
    // Released only after the phase check, so earlier phases leave the subscription in place; once
    // it has acted, the handler stays silent until OnEnable connects it again.
    _introSub.Release();
    base::Utils::ActivateCanavsGroup(canvasGroupStart, 0.0f, 1.0f, 1.0f);
    base::Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 0.0f, 0.0f);
}

void MenuManager::OnPlayerStartEvent() {
    _startSub.Release();
    base::Utils::ActivateCanavsGroup(canvasGroupStart, 1.0f, 0.0f, 1.0f);
    base::Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 0.0f, 0.0f);
}

void MenuManager::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    _failSub.Release();
    base::Utils::ActivateCanavsGroup(canvasGroupStart, 0.0f, 0.0f, 0.0f);
    base::Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 1.0f, 1.0f);
}

}  // namespace ui
