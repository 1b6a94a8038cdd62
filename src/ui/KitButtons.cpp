/*
 * Small independent components that turn button clicks into opened links or log notices.
 * ButtonOpenUrl attaches itself to its button in Start, while the other click handlers are public
 * methods that have to be called from elsewhere. Link texts come from the component's own field,
 * the settings or the scene's UIController.
 */
#include "ui/KitButtons.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "ui/UIController.h"

namespace Quorvel::Mivu {

void ButtonOpenUrl::OnClickedOpenURL() {
    engine::Application::OpenURL(URL);
}

void ButtonOpenUrl::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("ButtonOpenUrl on " + gameObject()->name() + " has no button to bind to");
        return;
    }
    // The listener holds a handle and checks it on each click, so it does not rely on this
    // component still existing.
    engine::Handle<ButtonOpenUrl> me(this);
    // Removing this component's listeners first keeps a repeated Start from opening the page twice
    // per click.
    button->onClick.RemoveListeners(this);
    button->onClick.AddListener(this, [me] {
        if (ButtonOpenUrl* b = me.get()) b->OnClickedOpenURL();
    });
}

void ButtonRate::OnClickedRate() {
    // Looked up at each click, so the controller need not exist when the button is created;
    // without one, the click only logs.
    auto* controller = engine::World::Get().FindObjectOfType<UIController>();
    if (!controller) {
        engine::Log::Warning("ButtonRate: the scene has no UIController to name the store page");
        return;
    }
    engine::Application::OpenURL(controller->URL_STORE());
}

ButtonWatchAd::ButtonWatchAd() : TrelliAdsURL(engine::Settings::Text("ads.addonUrl")) {}

void ButtonWatchAd::OnClickedWatchAd() {
    engine::Log::Warning("Rewarded video ads need the separate video-ads add-on, which this build does not include.");
    engine::Log::Warning("The add-on shows a video and rewards the player when it has been watched.");
    engine::Log::Warning("It plugs into this button without further code.");
    engine::Log::Warning("Details: " + TrelliAdsURL);
}

void ButtonLeaderboard::OnClickedOpenLeaderboard() {
    engine::Log::Warning("Leaderboards need the separate leaderboard add-on, which this build does not include.");
}

ButtonLike::ButtonLike()
    : facebookApp(engine::Settings::Text("social.appUrl")), facebookAddress(engine::Settings::Text("social.webUrl")) {}

void ButtonLike::OnClickedFacebookLikeButton() {
    const float before = engine::Time::timeSinceLevelLoad();
    // The app link goes first, and the level clock is compared across the call: an advance of up
    // to and including 1 second also opens the web address, a longer one does not.
    engine::Application::OpenURL(facebookApp);
    // When the app took over, the game was paused and time moved on; otherwise open the web page.
    if (engine::Time::timeSinceLevelLoad() - before <= 1.0f) engine::Application::OpenURL(facebookAddress);
}

}  // namespace Quorvel::Mivu

namespace ui {

void DesactivateIfMobile::OnEnable() {
    if (engine::Application::isMobilePlatform()) gameObject()->SetActive(false);
}

}  // namespace ui
