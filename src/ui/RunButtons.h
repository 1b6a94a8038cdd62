#pragma once
#include <string>

#include "engine/Component.h"

namespace Quorvel::Kestrune {

/// Restarts the run: raises the reload event; the scene reloads 0.1 s of real time later.
class ButtonRestart : public engine::Component {
public:
    void OnClickedRestart();
};

/// Opens the rating page. The Android page serves every platform.
class ButtonRate : public engine::Component {
public:
    /// Rating links per store (settings "rate.iosUrl", "rate.androidUrl", "rate.amazonUrl").
    std::string iOSURL;
    std::string ANDROIDURL;
    std::string AMAZONURL;

    ButtonRate();
    void OnClickedRateUs();
};

/// Opens the more-games page of the platform the game runs on.
class ButtonMoreGames : public engine::Component {
public:
    /// Pages per platform (settings "moreGames.iosUrl", "moreGames.androidUrl", "moreGames.otherUrl").
    std::string moreGamesIosURL;
    std::string moreGamesAndroidURL;
    std::string moreGamesOtherPlatformsURL;

    ButtonMoreGames();
    /// The page for the current platform.
    std::string URLForPlatform() const;
    void OnClickedMoreGames();
};

/// A leaderboard button with no board behind it.
class ButtonLeaderboard : public engine::Component {
public:
    void OnClickedLeaderboard();
};

}  // namespace Quorvel::Kestrune
