#pragma once
#include <string>

#include "engine/Component.h"

namespace Quorvel::Mivu {

/// Opens a page when the button on the same object is clicked.
class ButtonOpenUrl : public engine::Component {
public:
    /// The page to open.
    std::string URL;

    void OnClickedOpenURL();
    /// Binds OnClickedOpenURL to the object's button exactly once.
    void Start() override;
};

/// Opens the store page that the scene's UIController names.
class ButtonRate : public engine::Component {
public:
    void OnClickedRate();
};

/// A watch-an-ad button: this build has no video ads, so it only writes notices.
class ButtonWatchAd : public engine::Component {
public:
    /// Link named in the notices (setting "ads.addonUrl").
    std::string TrelliAdsURL;

    ButtonWatchAd();
    void OnClickedWatchAd();
};

/// A leaderboard button: writes a notice.
class ButtonLeaderboard : public engine::Component {
public:
    void OnClickedOpenLeaderboard();
};

/// Opens the social profile in its app, and on the web too when the app link returned at once.
class ButtonLike : public engine::Component {
public:
    /// Deep link of the profile in the social app (setting "social.appUrl").
    std::string facebookApp;
    /// The profile's web address (setting "social.webUrl").
    std::string facebookAddress;

    ButtonLike();
    void OnClickedFacebookLikeButton();
};

}  // namespace Quorvel::Mivu

namespace ui {

/// Hides its object on phones and tablets each time it becomes active.
class DesactivateIfMobile : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace ui
