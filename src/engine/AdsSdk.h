#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

/// Settings that apply to every ad request of the application.
struct RequestConfiguration {
    /// Treat the user as under the age of consent.
    bool tagForUnderAgeOfConsent = false;
    /// Ask for child-directed treatment.
    bool tagForChildDirectedTreatment = false;
};

/// What the SDK reports when its initialisation has completed: the state of each ad adapter.
struct InitializationStatus {
    std::map<std::string, std::string> adapterStates;
};

/// A banner's size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    /// The standard banner, 320 × 50.
    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

/// Where a banner is anchored: horizontally centred at the top or the bottom of the screen.
enum class AdPosition { Top, Bottom };

/// An ad request. The game asks without keywords, extras or other options, so it carries none.
struct AdRequest {};

/// A banner placement made by the SDK. It is the SDK's, not the scene's: it stays on screen
/// across scene loads until it is destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// Asks for an ad; the view shows it once it has arrived (loading and refreshing are the SDK's).
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Takes the view off the screen and drops any load in flight; later calls do nothing.
    virtual void Destroy() = 0;
};

/// The mobile ads SDK as the game uses it. Every call is made on the main thread.
class AdsSdk {
public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;

    virtual ~AdsSdk() = default;
    /// Makes the configuration the global one for every later request.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    /// Starts the initialisation; onComplete runs once it has completed. A failed initialisation
    /// never calls it.
    virtual void Initialize(InitializationCallback onComplete) = 0;
    /// Creates a banner view for an ad unit; nullptr when the SDK cannot make one.
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    /// Builds a request with no keywords, extras or other options.
    virtual AdRequest BuildAdRequest() = 0;

    /// The installed backend, or nullptr when none is installed.
    static AdsSdk* Get();
    /// Installs the backend that Get returns (nullptr removes it).
    static void Install(std::shared_ptr<AdsSdk> sdk);
};

/// Name of a banner position as logs and traces write it ("top", "bottom").
const char* AdPositionName(AdPosition position);

}  // namespace engine
