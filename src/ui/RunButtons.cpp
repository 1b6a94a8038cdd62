/*
 * Click handlers for the run's buttons: one raises the scene reload event, others open web pages.
 * The page links are read from the settings once, in the constructors, and a click uses the stored
 * strings, so a setting changed later does not reach a button that already exists.
 */
#include "ui/RunButtons.h"

#include "base/EventManager.h"
#include "engine/Application.h"
#include "engine/Settings.h"

namespace Quorvel::Kestrune {

void ButtonRestart::OnClickedRestart() {
    base::EventManager::DOReloadSceneEvent();
}

ButtonRate::ButtonRate()
    : iOSURL(engine::Settings::Text("rate.iosUrl")),
      ANDROIDURL(engine::Settings::Text("rate.androidUrl")),
      AMAZONURL(engine::Settings::Text("rate.amazonUrl")) {}

void ButtonRate::OnClickedRateUs() {
    engine::Application::OpenURL(ANDROIDURL);
}

ButtonMoreGames::ButtonMoreGames()
    : moreGamesIosURL(engine::Settings::Text("moreGames.iosUrl")),
      moreGamesAndroidURL(engine::Settings::Text("moreGames.androidUrl")),
      moreGamesOtherPlatformsURL(engine::Settings::Text("moreGames.otherUrl")) {}

std::string ButtonMoreGames::URLForPlatform() const {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            return moreGamesIosURL;
        case engine::RuntimePlatform::Android:
            return moreGamesAndroidURL;
        default:
            // Every platform other than iOS and Android, desktop ones included, gets this page.
            return moreGamesOtherPlatformsURL;
    }
}

void ButtonMoreGames::OnClickedMoreGames() {
    engine::Application::OpenURL(URLForPlatform());
}

void ButtonLeaderboard::OnClickedLeaderboard() {}

}  // namespace Quorvel::Kestrune
