#include "ui/MenuManager.h"

#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/ui/CanvasGroup.h"

void MenuManager::Awake() {
    Utils::ActivateCanavsGroup(canvasGroupStart, 0.0f, 0.0f, 0.0f);
    Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 0.0f, 0.0f);
}

void MenuManager::OnEnable() {
    EventManager::OnAnimIntroEvent.Subscribe(this, &MenuManager::OnAnimIntroEvent);
    EventManager::OnPlayerStartEvent.Subscribe(this, &MenuManager::OnPlayerStartEvent);
    EventManager::OnAnimFailEvent.Subscribe(this, &MenuManager::OnAnimFailEvent);
}

void MenuManager::OnDisable() {
    EventManager::OnAnimIntroEvent.Unsubscribe(this, &MenuManager::OnAnimIntroEvent);
    EventManager::OnPlayerStartEvent.Unsubscribe(this, &MenuManager::OnPlayerStartEvent);
    EventManager::OnAnimFailEvent.Unsubscribe(this, &MenuManager::OnAnimFailEvent);
}

void MenuManager::OnAnimIntroEvent(AnimIntro g) {
    if (g != AnimIntro::end) return;
    EventManager::OnAnimIntroEvent.Unsubscribe(this, &MenuManager::OnAnimIntroEvent);
    Utils::ActivateCanavsGroup(canvasGroupStart, 0.0f, 1.0f, 1.0f);
    Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 0.0f, 0.0f);
}

void MenuManager::OnPlayerStartEvent() {
    EventManager::OnPlayerStartEvent.Unsubscribe(this, &MenuManager::OnPlayerStartEvent);
    Utils::ActivateCanavsGroup(canvasGroupStart, 1.0f, 0.0f, 1.0f);
    Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 0.0f, 0.0f);
}

void MenuManager::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    EventManager::OnAnimFailEvent.Unsubscribe(this, &MenuManager::OnAnimFailEvent);
    Utils::ActivateCanavsGroup(canvasGroupStart, 0.0f, 0.0f, 0.0f);
    Utils::ActivateCanavsGroup(canvasGroupGameOver, 0.0f, 1.0f, 1.0f);
}
