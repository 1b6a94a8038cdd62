#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/AddAdsManager.h"
#include "engine/Scenes.h"
#include "engine/Settings.h"
#include "engine/AdsSdk.h"

using namespace engine;
using Calls = std::vector<std::string>;

namespace {
const Calls kFirstStart{"SetRequestConfiguration", "Initialize", "CreateBannerView", "BuildAdRequest", "LoadAd"};
const Calls kLaterStart{"CreateBannerView", "BuildAdRequest", "LoadAd"};

Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
}  // namespace

// Library, run, library: one configuration and one initialisation for the whole application,
// then each scene's own banner, taken down when its scene is left.
TEST_F(AdsFixture, ScenesShareOneInitialisationAndEachShowsItsOwnBanner) {
    InstallSdk();
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    Step(1);
    EXPECT_EQ(AdsCalls(), kFirstStart);
    EXPECT_FALSE(AdsManagerProbe::initialized()) << "the initialisation completes on a later frame";
    EXPECT_TRUE(ShownBanners().empty()) << "nothing shows before the ad has loaded";
    Step(1);
    EXPECT_TRUE(AdsManagerProbe::initialized());
    EXPECT_EQ(AdsCalls(5), (Calls{"InitializationComplete", "AdLoaded"}));
    EXPECT_EQ(ShownBanners(), std::vector<int>{1});

    // Child-directed settings, the configured unit, the standard size at the bottom.
    auto config = Traced("ads", "SetRequestConfiguration").at(0)["args"][0];
    EXPECT_EQ(config["tagForUnderAgeOfConsent"], true);
    EXPECT_EQ(config["tagForChildDirectedTreatment"], true);
    EXPECT_TRUE(sdk->requestConfiguration().tagForUnderAgeOfConsent);
    EXPECT_TRUE(sdk->requestConfiguration().tagForChildDirectedTreatment);
    EXPECT_EQ(Traced("ads", "CreateBannerView").at(0)["args"],
              nlohmann::json::parse(R"([1, "unit-under-test", 320, 50, "bottom"])"));

    size_t mark = AdsCount();
    SwitchTo("Run");
    EXPECT_EQ(AdsCalls(mark), Join({{"DestroyBannerView"}, kLaterStart, {"AdLoaded"}}));
    EXPECT_EQ(Traced("ads", "DestroyBannerView").at(0)["args"][0], 1);
    EXPECT_EQ(ShownBanners(), std::vector<int>{2});

    mark = AdsCount();
    SwitchTo("Library");
    EXPECT_EQ(AdsCalls(mark), Join({{"DestroyBannerView"}, kLaterStart, {"AdLoaded"}}));
    EXPECT_EQ(ShownBanners(), std::vector<int>{3});
    EXPECT_EQ(Count("SetRequestConfiguration"), 1u);
    EXPECT_EQ(Count("Initialize"), 1u);

    // A scene without a manager shows no banner at all.
    SwitchTo("Plain");
    EXPECT_TRUE(ShownBanners().empty());
    EXPECT_EQ(sdk->liveBannerViews(), 0);
}

// The flag is set only by the completion, so a manager that starts while the first
// initialisation is still under way starts another; once one has completed, later ones skip it.
TEST_F(AdsFixture, AManagerStartingBeforeTheInitialisationCompletedInitialisesAgain) {
    InstallSdk({.initializationFrames = 6});
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    Step(1);
    SwitchTo("Run", 2);
    EXPECT_FALSE(AdsManagerProbe::initialized());
    EXPECT_EQ(Count("Initialize"), 2u);
    EXPECT_EQ(Count("SetRequestConfiguration"), 2u);
    EXPECT_TRUE(ShownBanners().empty()) << "the load waits for the initialisation";

    ASSERT_TRUE(StepUntil([&] { return Count("InitializationComplete") == 2; }, 20));
    EXPECT_TRUE(AdsManagerProbe::initialized());
    EXPECT_EQ(ShownBanners(), std::vector<int>{2});
    EXPECT_EQ(Count("AdLoaded"), 1u) << "the first scene's view was destroyed before it loaded";

    SwitchTo("Library");
    EXPECT_EQ(Count("Initialize"), 2u);
    EXPECT_EQ(ShownBanners(), std::vector<int>{3});
}

// Left before its ad arrived: the view is destroyed all the same, and the load that completes
// afterwards brings nothing back on screen.
TEST_F(AdsFixture, AManagerDestroyedBeforeItsBannerLoadedDestroysTheView) {
    InstallSdk({.initializationFrames = 10});
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    Step(1);
    ASSERT_EQ(AdsCalls(), kFirstStart);
    SwitchTo("Plain", 1);
    EXPECT_EQ(AdsCalls(kFirstStart.size()), Calls{"DestroyBannerView"});
    EXPECT_EQ(sdk->liveBannerViews(), 0);

    ASSERT_TRUE(StepUntil([&] { return AdsManagerProbe::initialized(); }, 20));
    Step(3);
    EXPECT_EQ(Count("AdLoaded"), 0u);
    EXPECT_TRUE(ShownBanners().empty());
    EXPECT_EQ(World::Get().FindObject("AdBanner1"), nullptr);
}

// Nothing is reported to the game: the flag stays false, the banner does not appear, and the
// next manager configures and initialises again, this time with success.
TEST_F(AdsFixture, AFailedInitialisationLeavesTheFlagFalseSoTheNextManagerTriesAgain) {
    InstallSdk({.initializationSucceeds = false});
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    Step(3);
    EXPECT_FALSE(AdsManagerProbe::initialized());
    EXPECT_FALSE(sdk->initialized());
    EXPECT_EQ(AdsCalls(kFirstStart.size()), (Calls{"InitializationFailed", "AdFailedToLoad"}));
    EXPECT_TRUE(Logged(LogLevel::Warning, "InitializationFailed"));
    EXPECT_TRUE(ShownBanners().empty());

    sdk->SetInitializationSucceeds(true);
    size_t mark = AdsCount();
    SwitchTo("Run");
    EXPECT_EQ(AdsCalls(mark), Join({{"DestroyBannerView"}, kFirstStart, {"InitializationComplete", "AdLoaded"}}));
    EXPECT_TRUE(AdsManagerProbe::initialized());
    EXPECT_EQ(ShownBanners(), std::vector<int>{2});

    SwitchTo("Library");
    EXPECT_EQ(Count("Initialize"), 2u);
    EXPECT_EQ(ShownBanners(), std::vector<int>{3});
}

// A build without an ad-unit identifier gets a clear warning and no banner; the manager still
// takes its view down when its scene goes.
TEST_F(AdsFixture, AMissingAdUnitIdentifierShowsNoBannerAndIsLogged) {
    Settings::Reset();
    InstallSdk();
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    Step(3);
    EXPECT_EQ(Traced("ads", "CreateBannerView").at(0)["args"][1], "");
    ASSERT_EQ(Count("AdFailedToLoad"), 1u);
    EXPECT_TRUE(Logged(LogLevel::Warning, "no ad-unit identifier"));
    EXPECT_TRUE(ShownBanners().empty());
    SwitchTo("Plain", 1);
    EXPECT_EQ(Count("DestroyBannerView"), 1u);
}

// Without a backend the manager logs why no banner shows and the scene goes on.
TEST_F(AdsFixture, WithoutAnAdsSdkTheManagerOnlyLogs) {
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    Step(3);
    SwitchTo("Plain", 1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "no ads SDK is installed"));
    EXPECT_EQ(AdsCount(), 0u);
}
