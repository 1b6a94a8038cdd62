/*
 * Builds a separate canvas with a Songs button and reveals the button when the fall animation
 * reports its end. Build hands the button to a ShowAtGameOver on the canvas object, which listens
 * only while it is enabled.
 */
#include "libraryui/RunSongsButton.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "libraryui/LibraryNavigation.h"

void ShowAtGameOver::OnEnable() {
    EventManager::OnAnimFailEvent.Subscribe(this, &ShowAtGameOver::OnAnimFailEvent);
}

void ShowAtGameOver::OnDisable() {
    EventManager::OnAnimFailEvent.Unsubscribe(this, &ShowAtGameOver::OnAnimFailEvent);
}

// Stages other than AnimFail::end are ignored, and nothing here hides the target again.
void ShowAtGameOver::OnAnimFailEvent(AnimFail g) {
    if (g == AnimFail::end && target) target->SetActive(true);
}

engine::GameObject* RunSongsButton::Build() {
    using namespace engine;
    auto* canvasObject = GameObject::Create("SongsCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->sortingOrder = 10;
    // Under the game-over texts, at 69 % of the height from the top: above the banner strip.
    auto* button = GameObject::Create("SongsButton", canvasObject->transform(), false);
    auto* rt = button->AddComponent<RectTransform>();
    // Both anchors share one point, so sizeDelta is the button's full size. The y counts from the
    // bottom: 1 - 0.31 = 0.69 from the top.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.31f};
    rt->sizeDelta = {460.0f, 130.0f};
    auto* plate = button->AddComponent<Image>();
    plate->color = {0.153f, 0.741f, 0.600f, 1.0f};
    auto* songs = button->AddComponent<ButtonSongs>();
    button->AddComponent<Button>()->onClick.AddListener([songs] { songs->OnClickedSongs(); });
    auto* labelObject = GameObject::Create("Label", button->transform());
    labelObject->AddComponent<RectTransform>()->Stretch();
    auto* label = labelObject->AddComponent<Text>();
    label->text = "Songs";
    label->fontSize = 56;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {0.03f, 0.09f, 0.08f, 1.0f};
    // Placed on the canvas and not on the button, since a component on the hidden button would not
    // be enabled to hear the event.
    canvasObject->AddComponent<ShowAtGameOver>()->target = button;
    return canvasObject;
}
