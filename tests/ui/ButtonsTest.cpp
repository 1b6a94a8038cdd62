#include <string>
#include <vector>

#include "UiScene.h"
#include "base/EventManager.h"
#include "base/InputTouch.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "ui/ButtonTransitionAnimation.h"
#include "ui/KitButtons.h"
#include "ui/RunButtons.h"
#include "ui/UIController.h"

using namespace base;
using namespace engine;
using Quorvel::Kestrune::ButtonTransitionAnimation;

namespace {
class ButtonsTest : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        Settings::Reset();
        Settings::Set("rate.iosUrl", "https://rate.test/ios");
        Settings::Set("rate.androidUrl", "https://rate.test/android");
        Settings::Set("rate.amazonUrl", "https://rate.test/amazon");
        Settings::Set("moreGames.iosUrl", "https://games.test/ios");
        Settings::Set("moreGames.androidUrl", "https://games.test/android");
        Settings::Set("moreGames.otherUrl", "https://games.test/other");
        Settings::Set("store.androidPage", "https://store.test/android/");
        Settings::Set("store.amazonPage", "https://store.test/amazon/");
        Settings::Set("social.appUrl", "social-app://profile/7");
        Settings::Set("social.webUrl", "https://social.test/7");
        Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        Settings::Reset();
        UiScene::TearDown();
    }
    // A button of the run: a picture at the centre with the press animation, at a rest scale.
    ButtonTransitionAnimation* RunButton(float restScale) {
        auto* rect = Element("Button", nullptr, {100, 100}, {0, 0}, false);
        rect->gameObject()->AddComponent<Image>();
        rect->transform()->SetLocalScale(glm::vec3(restScale));
        auto* press = rect->gameObject()->AddComponent<ButtonTransitionAnimation>();
        press->Onclicked.AddListener([this] { ++actions; });
        rect->gameObject()->SetActive(true);
        return press;
    }
    float Scale(const Component* c) const { return c->transform()->localScale().x; }

    std::vector<std::string> opened;
    int actions = 0;
};

// Rest scale 2: pressed at 1.6, hovered at 2.4.
TEST_F(ButtonsTest, SizesFollowTheRestScale) {
    auto* press = RunButton(2.0f);
    EXPECT_FLOAT_EQ(press->sizeDefault, 2.0f);
    EXPECT_FLOAT_EQ(press->sizeDown(), 1.6f);
    EXPECT_FLOAT_EQ(press->sizeUp(), 2.4f);
    press->OnPointerEnter();
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(Scale(press), 2.4f);
    press->OnPointerExit();
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(Scale(press), 2.0f);
}

// A tap through the touch model: the button shrinks to 1.6 over 0.1 s and grows back over 0.1 s,
// and its action runs once, at the end; a second tap 0.05 s later is ignored. The same taps also
// reach the game's touch input, as on a phone.
TEST_F(ButtonsTest, PressRunsTheActionAfterTwoTenthsAndIgnoresADoubleTap) {
    auto* press = RunButton(2.0f);
    Create("InputTouch")->AddComponent<InputTouch>();
    struct Counter {
        int touches = 0;
        void On(TouchDirection d) {
            if (d != TouchDirection::none) ++touches;
        }
    } counter;
    InputTouch::OnTouched.Subscribe(&counter, &Counter::On);

    Input::FingerDown(0, {270.0f, 480.0f});
    Step();
    Input::FingerUp(0);
    Step();  // the click: the press animation starts
    EXPECT_TRUE(press->isClicked);
    Step();
    Input::FingerDown(0, {270.0f, 480.0f});  // 0.05 s after the click
    Step();
    Input::FingerUp(0);
    StepSeconds(0.1 - 3.0 / 60.0);
    EXPECT_NEAR(Scale(press), 1.6f, 0.001f);
    EXPECT_EQ(actions, 0);
    StepSeconds(0.1 + 1.0 / 60.0);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(press->isClicked);
    EXPECT_FLOAT_EQ(Scale(press), 2.0f);
    StepSeconds(0.5);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(counter.touches, 2);
    InputTouch::OnTouched.Unsubscribe(&counter, &Counter::On);
}

// A button hidden in the middle of a press is usable again when shown.
TEST_F(ButtonsTest, ReactivationResetsAPressCutShort) {
    auto* press = RunButton(1.0f);
    press->OnPointerClick();
    EXPECT_TRUE(press->isClicked);
    press->gameObject()->SetActive(false);
    press->gameObject()->SetActive(true);
    EXPECT_FALSE(press->isClicked);
}

// The more-games page of each platform; the rate button opens the Android page everywhere.
TEST_F(ButtonsTest, PagesPerPlatform) {
    auto* go = Create("Buttons");
    auto* more = go->AddComponent<Quorvel::Kestrune::ButtonMoreGames>();
    auto* rate = go->AddComponent<Quorvel::Kestrune::ButtonRate>();
    struct Case {
        RuntimePlatform platform;
        const char* moreGames;
    };
    for (const Case& c : {Case{RuntimePlatform::IPhonePlayer, "https://games.test/ios"},
                          Case{RuntimePlatform::Android, "https://games.test/android"},
                          Case{RuntimePlatform::LinuxPlayer, "https://games.test/other"},
                          Case{RuntimePlatform::Headless, "https://games.test/other"}}) {
        opened.clear();
        Application::SetPlatform(c.platform);
        more->OnClickedMoreGames();
        rate->OnClickedRateUs();
        EXPECT_EQ(opened, (std::vector<std::string>{c.moreGames, "https://rate.test/android"}));
    }
    // Every opening is traced.
    EXPECT_EQ(Traced("url").size(), 8u);
}

// Restart raises the reload event; the scene reloads 0.1 s of real time later.
TEST_F(ButtonsTest, RestartRaisesTheReloadEvent) {
    auto* restart = Create("Restart")->AddComponent<Quorvel::Kestrune::ButtonRestart>();
    restart->OnClickedRestart();
    EXPECT_EQ(Traced("event", "OnReloadSceneEvent").size(), 1u);
}

// The kit's buttons: the open-url button binds itself once whatever was bound before, the rate
// button opens the controller's store page, the like button opens the app link and then the
// web page, and the add-on buttons only write notices.
TEST_F(ButtonsTest, KitButtons) {
    auto* go = Create("OpenUrl");
    go->SetActive(false);
    auto* button = go->AddComponent<Button>();
    auto* open = go->AddComponent<Quorvel::Mivu::ButtonOpenUrl>();
    open->URL = "https://open.test/page";
    go->SetActive(true);
    Step();
    open->Start();  // a second binding attempt still leaves one
    button->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"https://open.test/page"});

    opened.clear();
    auto* controller = Create("Controller")->AddComponent<Quorvel::Mivu::UIController>();
    controller->bundleIdAndroid = "org.test.game";
    controller->amazonID = "AMZ1";
    Create("Rate")->AddComponent<Quorvel::Mivu::ButtonRate>()->OnClickedRate();
    controller->isAmazon = true;
    Create("Rate2")->AddComponent<Quorvel::Mivu::ButtonRate>()->OnClickedRate();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], Quorvel::Mivu::UIController::AndroidPagePrefix() + "org.test.game");
    EXPECT_EQ(opened[1], Quorvel::Mivu::UIController::AmazonPagePrefix() + "AMZ1");
    // A build without a store page has no store address (not the bare identifier).
    Settings::Set("store.amazonPage", "");
    EXPECT_EQ(controller->URL_STORE(), "");

    opened.clear();
    Create("Like")->AddComponent<Quorvel::Mivu::ButtonLike>()->OnClickedFacebookLikeButton();
    EXPECT_EQ(opened, (std::vector<std::string>{"social-app://profile/7", "https://social.test/7"}));

    opened.clear();
    Create("Ad")->AddComponent<Quorvel::Mivu::ButtonWatchAd>()->OnClickedWatchAd();
    Create("Board")->AddComponent<Quorvel::Mivu::ButtonLeaderboard>()->OnClickedOpenLeaderboard();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Logged(LogLevel::Warning, "video-ads add-on"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "leaderboard add-on"));
}

// Hidden on phones each time it is shown, kept on the desktop.
TEST_F(ButtonsTest, DesactivateIfMobileHidesOnPhonesOnly) {
    for (auto [platform, kept] :
         {std::pair{RuntimePlatform::Android, false}, std::pair{RuntimePlatform::IPhonePlayer, false},
          std::pair{RuntimePlatform::LinuxPlayer, true}}) {
        Application::SetPlatform(platform);
        auto* go = Create("DesktopOnly");
        go->AddComponent<ui::DesactivateIfMobile>();
        EXPECT_EQ(go->activeSelf(), kept);
    }
}
}  // namespace
