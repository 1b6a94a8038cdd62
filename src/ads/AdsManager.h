#pragma once
#include <memory>

#include "engine/Component.h"

namespace engine {
class BannerView;
}

class AdsManagerProbe;

namespace ads {

/// When its scene starts, makes sure the ads SDK is initialised once per run of the application
/// (with child-directed settings) and shows one standard banner at the bottom of the screen for
/// as long as the component lives. Nothing else in the game talks to it.
class AdsManager : public engine::Component {
public:
    /// The setting that holds the banner's ad-unit identifier, as the ads network issued it.
    static constexpr const char* kBannerUnitIdSetting = "ads.bannerUnitId";

    AdsManager();
    ~AdsManager() override;

    void Start() override;
    void OnDestroy() override;

private:
    friend class ::AdsManagerProbe;

    void Initialize();
    void RequestBanner();

    std::unique_ptr<engine::BannerView> _bannerView;
    // Set only by the SDK's completion callback, so a manager that starts while an
    // initialisation is still under way (or after one failed) initialises again.
    static bool _initialized;
};

}  // namespace ads
