#pragma once
#include <memory>
#include <string>

#include "engine/AdsSdk.h"

namespace engine::desktop {

/// The ads SDK of desktop and headless runs. No ads network is reachable there, so it keeps the
/// SDK's books without any network traffic: the global configuration is stored, an
/// initialisation completes (or fails) on a later frame, every banner view is drawn as the
/// game's own house banner once its load has gone through, and every call is written to the log
/// and to the trace (kind "ads").
///
/// A load settles on a frame after its call, once the SDK is initialised. It fails (and the
/// banner does not appear) when no initialisation has completed or is under way, or when the
/// view has no ad-unit identifier.
class DesktopAdsSdk : public AdsSdk {
public:
    struct Options {
        /// Frames after the Initialize call's frame in which the initialisation ends (at least 1).
        int initializationFrames = 1;
        /// Whether initialisations succeed; a failed one never calls its completion callback.
        bool initializationSucceeds = true;
    };

    DesktopAdsSdk();
    explicit DesktopAdsSdk(Options options);
    ~DesktopAdsSdk() override;
    DesktopAdsSdk(const DesktopAdsSdk&) = delete;
    DesktopAdsSdk& operator=(const DesktopAdsSdk&) = delete;

    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(InitializationCallback onComplete) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    AdRequest BuildAdRequest() override;

    /// Decides the outcome of the initialisations started from now on.
    void SetInitializationSucceeds(bool succeeds);
    /// The global request configuration last set (the default one before any).
    RequestConfiguration requestConfiguration() const;
    /// True once an initialisation has completed.
    bool initialized() const;
    /// Banner views created and not yet destroyed.
    int liveBannerViews() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    int system_ = 0;
};

}  // namespace engine::desktop
