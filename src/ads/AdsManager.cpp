#include "ads/AdsManager.h"

#include "engine/AdsSdk.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace ads {

bool AdsManager::_initialized = false;

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::Start() {
    if (!engine::AdsSdk::Get()) {
        engine::Log::Warning("AdsManager: no ads SDK is installed, so no banner is shown");
        return;
    }
    // The banner request does not wait for the initialisation: the SDK queues it.
    Initialize();
    RequestBanner();
}

void AdsManager::OnDestroy() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdsManager::Initialize() {
    if (_initialized) return;
    engine::AdsSdk& sdk = *engine::AdsSdk::Get();
    engine::RequestConfiguration configuration;
    configuration.tagForUnderAgeOfConsent = true;
    configuration.tagForChildDirectedTreatment = true;
    sdk.SetRequestConfiguration(configuration);
    // The adapters' states do not matter to the game; the callback only records completion.
    sdk.Initialize([](const engine::InitializationStatus&) { _initialized = true; });
}

void AdsManager::RequestBanner() {
    engine::AdsSdk& sdk = *engine::AdsSdk::Get();
    _bannerView = sdk.CreateBannerView(engine::Settings::Text(kBannerUnitIdSetting), engine::AdSize::Banner(),
                                       engine::AdPosition::Bottom);
    if (!_bannerView) return;
    engine::AdRequest request = sdk.BuildAdRequest();
    _bannerView->LoadAd(request);
}

}  // namespace ads
