/*
 * Prepares a world with registered scenes for the ads tests and reads results back from traced
 * records and drawn UI. SetUp installs no backend, so a test that wants one calls InstallSdk
 * before loading a scene.
 */
#include "AdsFixture.h"

#include <algorithm>

#include "ads/AddAdsManager.h"
#include "engine/AdsSdk.h"
#include "engine/Scenes.h"
#include "engine/Settings.h"
#include "engine/platform/desktop/HouseBanner.h"
#include "engine/ui/UiDrawList.h"

using namespace ads;
using namespace engine;

void AdsFixture::SetUp() {
    TestWorld::SetUp();
    AdsManagerProbe::Reset();
    Settings::Reset();
    // Must follow the reset, which would otherwise discard the identifier.
    Settings::Set(AdsManager::kBannerUnitIdSetting, "unit-under-test");
    Scenes::Register("Library", [] { AddAdsManager(); });
    Scenes::Register("Run", [] { AddAdsManager(); });
    Scenes::Register("Plain", [] { GameObject::Create("Nothing"); });
}

void AdsFixture::TearDown() {
    // The world is torn down while the backend is still installed; the fixture's own reference
    // goes last.
    TestWorld::TearDown();
    AdsSdk::Install(nullptr);
    sdk.reset();
    Settings::Reset();
    AdsManagerProbe::Reset();
}

void AdsFixture::InstallSdk(desktop::DesktopAdsSdk::Options options) {
    sdk = std::make_shared<desktop::DesktopAdsSdk>(options);
    AdsSdk::Install(sdk);
}

std::vector<std::string> AdsFixture::AdsCalls(size_t from) const {
    std::vector<std::string> names;
    auto records = Traced("ads");
    for (size_t i = from; i < records.size(); ++i) names.push_back(records[i]["name"]);
    return names;
}

std::vector<int> AdsFixture::ShownBanners() const {
    std::vector<int> shown;
    size_t messages = 0;
    for (const UiDraw& draw : UiMeshes::Collect())
        if (draw.isText && draw.text == desktop::HouseBanner::kMessage) ++messages;
    // View numbers above 32 are not looked up, so such a banner, if drawn, would fail the count
    // check below.
    for (int id = 1; id <= 32; ++id)
        if (World::Get().FindObject("AdBanner" + std::to_string(id))) shown.push_back(id);
    // Every banner object that is up draws its message exactly once.
    EXPECT_EQ(messages, shown.size());
    return shown;
}

void AdsFixture::SwitchTo(const std::string& scene, int frames) {
    Scenes::Load(scene);
    // Load only requests the switch, so these frames are what carry it out.
    Step(frames);
}
