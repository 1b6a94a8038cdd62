/*
 * Stands in for an ads SDK without any network: calls note what was asked, and a per-frame system
 * settles it later. Initialize queues an entry with its end frame, CreateBannerView builds an
 * inactive banner, and LoadAd marks its view as loading. Each pass ends the due initialisations
 * and then settles the loads. The SDK object owns the State, which the system and the banner views
 * hold only weakly, while each View record is shared between the State's list and the object
 * handed to the game.
 */
#include "engine/platform/desktop/DesktopAdsSdk.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/platform/desktop/HouseBanner.h"

namespace engine::desktop {
namespace {
void Record(const std::string& operation, const nlohmann::json& args) {
    Log::Info("Ads: " + operation + " " + args.dump());
    Trace::Record("ads", operation, args);
}

// Differs from Record only in the log level; the trace entry has the same kind and shape.
void RecordFailure(const std::string& operation, const nlohmann::json& args) {
    Log::Warning("Ads: " + operation + " " + args.dump());
    Trace::Record("ads", operation, args);
}

// LoadAd moves a view to Loading and SettleLoads moves it on to Shown or Failed. A Failed view may
// load again; Destroyed is final.
enum class Phase { Created, Loading, Shown, Failed, Destroyed };

struct View {
    int id = 0;
    std::string adUnitId;
    // Checked for null before each use, as the object may be gone before its view is.
    Handle<GameObject> banner;
    Phase phase = Phase::Created;
    // Frame of the last LoadAd call: the load settles on a later frame.
    long long loadFrame = 0;
};

struct PendingInitialization {
    // Frame at which the initialisation ends.
    long long endFrame = 0;
    // Fixed when Initialize is called, so a later SetInitializationSucceeds does not change an
    // entry already queued.
    bool succeeds = true;
    AdsSdk::InitializationCallback onComplete;
};
}  // namespace

struct DesktopAdsSdk::State {
    Options options;
    RequestConfiguration configuration;
    bool initialized = false;
    std::vector<PendingInitialization> initializations;
    // Destroyed views stay listed until the end of the next SettleLoads, so code that reads the
    // list must check the phase.
    std::vector<std::shared_ptr<View>> views;
    int nextViewId = 1;

    void Frame();
    void EndInitializations();
    void SettleLoads();
};

namespace {
class DesktopBannerView : public BannerView {
public:
    DesktopBannerView(std::weak_ptr<DesktopAdsSdk::State> sdk, std::shared_ptr<View> view)
        : sdk_(std::move(sdk)), view_(std::move(view)) {}

    void LoadAd(const AdRequest&) override {
        if (view_->phase == Phase::Destroyed) {
            Log::Warning("Ads: LoadAd on banner view " + std::to_string(view_->id) + ", which is destroyed");
            return;
        }
        Record("LoadAd", nlohmann::json::array({view_->id}));
        if (sdk_.expired()) {
            RecordFailure("AdFailedToLoad", nlohmann::json::array({view_->id, "the ads SDK has shut down"}));
            view_->phase = Phase::Failed;
            return;
        }
        // A view already showing keeps its banner while the next ad loads.
        if (view_->phase != Phase::Shown) view_->phase = Phase::Loading;
        view_->loadFrame = Time::frameCount();
    }

    void Destroy() override {
        // A repeated call does nothing, so the trace holds one DestroyBannerView per view.
        if (view_->phase == Phase::Destroyed) return;
        view_->phase = Phase::Destroyed;
        if (GameObject* banner = view_->banner.get()) engine::Destroy(banner);
        Record("DestroyBannerView", nlohmann::json::array({view_->id}));
    }

private:
    // Weak, so a view kept by the game does not hold the SDK's state alive. Once it has expired no
    // pass is left to settle a load, and LoadAd fails at once.
    std::weak_ptr<DesktopAdsSdk::State> sdk_;
    std::shared_ptr<View> view_;
};
}  // namespace

void DesktopAdsSdk::State::Frame() {
    // The order matters. With one initialisation frame, Initialize and LoadAd both called in frame
    // 10 give endFrame 11 and loadFrame 10: the pass of frame 11 sets initialized and then shows
    // the banner. The other way round, the banner would wait until frame 12.
    EndInitializations();
    SettleLoads();
}

void DesktopAdsSdk::State::EndInitializations() {
    // Callbacks may start new initialisations: take the ones that end now out of the list first.
    std::vector<PendingInitialization> ending;
    const long long frame = Time::frameCount();
    for (auto it = initializations.begin(); it != initializations.end();) {
        if (it->endFrame <= frame) {
            ending.push_back(std::move(*it));
            // erase returns the element after the removed one, so the iterator is advanced only in
            // the other branch.
            it = initializations.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& pending : ending) {
        // A failure leaves initialized as it was, so an earlier success still counts.
        if (!pending.succeeds) {
            RecordFailure("InitializationFailed", nlohmann::json::array({"no ads network is reachable"}));
            continue;
        }
        // Set before the callback, which therefore sees initialized() as true. A view first loaded
        // from a callback in frame 11 gets loadFrame 11, so this pass skips it and frame 12
        // settles it.
        initialized = true;
        InitializationStatus status;
        status.adapterStates["house banners"] = "ready";
        Record("InitializationComplete", nlohmann::json::array({nlohmann::json(status.adapterStates)}));
        if (pending.onComplete) pending.onComplete(status);
    }
}

// Settles the loads asked for in earlier frames. While the SDK is not initialised but an
// initialisation is pending, a view with an identifier matches no branch and stays Loading for the
// next pass.
void DesktopAdsSdk::State::SettleLoads() {
    const long long frame = Time::frameCount();
    for (auto& view : views) {
        if (view->phase != Phase::Loading || view->loadFrame >= frame) continue;
        // Tested first, so a view without an identifier fails without waiting for the
        // initialisation.
        if (view->adUnitId.empty()) {
            view->phase = Phase::Failed;
            RecordFailure("AdFailedToLoad", nlohmann::json::array({view->id, "no ad-unit identifier"}));
        } else if (initialized) {
            view->phase = Phase::Shown;
            if (GameObject* banner = view->banner.get()) banner->SetActive(true);
            Record("AdLoaded", nlohmann::json::array({view->id}));
        } else if (initializations.empty()) {
            view->phase = Phase::Failed;
            RecordFailure("AdFailedToLoad", nlohmann::json::array({view->id, "the ads SDK is not initialised"}));
        }
    }
    // Done after the loop, because erasing inside it would invalidate the loop's iterators.
    std::erase_if(views, [](const std::shared_ptr<View>& v) { return v->phase == Phase::Destroyed; });
}

DesktopAdsSdk::DesktopAdsSdk() : DesktopAdsSdk(Options{}) {}

DesktopAdsSdk::DesktopAdsSdk(Options options) : state_(std::make_shared<State>()) {
    state_->options = options;
    // Zero and negative values become 1. With 0, an Initialize call made before the pass of its
    // frame would end in that same frame.
    state_->options.initializationFrames = std::max(1, options.initializationFrames);
    // Initialisations and loads end after the first-frame calls, so the trace shows them in the
    // frame in which they happen (and never in the frame of the call).
    std::weak_ptr<State> weak = state_;
    // The captured weak pointer does not prolong the state's life, and the lock keeps the state
    // alive until Frame returns, even if a callback destroys the SDK.
    system_ = World::Get().AddSystem(FramePhase::BeforeUpdate, [weak] {
        if (auto state = weak.lock()) state->Frame();
    });
}

DesktopAdsSdk::~DesktopAdsSdk() { World::Get().RemoveSystem(system_); }

void DesktopAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    state_->configuration = configuration;
    // The nested braces turn the two pairs into one object, so the arguments are an array with a
    // single element.
    Record("SetRequestConfiguration",
           nlohmann::json::array({{{"tagForUnderAgeOfConsent", configuration.tagForUnderAgeOfConsent},
                                   {"tagForChildDirectedTreatment", configuration.tagForChildDirectedTreatment}}}));
}

void DesktopAdsSdk::Initialize(InitializationCallback onComplete) {
    Record("Initialize", nlohmann::json::array());
    state_->initializations.push_back({Time::frameCount() + state_->options.initializationFrames,
                                       state_->options.initializationSucceeds, std::move(onComplete)});
}

std::unique_ptr<BannerView> DesktopAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
    // Refused before an id is taken, so the ids handed out run on from 1 without gaps. Callers
    // must expect null here.
    if (size.width <= 0 || size.height <= 0) {
        RecordFailure("CreateBannerViewRefused", nlohmann::json::array({adUnitId, size.width, size.height}));
        return nullptr;
    }
    auto view = std::make_shared<View>();
    view->id = state_->nextViewId++;
    view->adUnitId = adUnitId;
    Record("CreateBannerView",
           nlohmann::json::array({view->id, adUnitId, size.width, size.height, AdPositionName(position)}));
    view->banner = HouseBanner::Build(view->id, size, position);
    // The list takes its own reference before the next line moves the local one away.
    state_->views.push_back(view);
    return std::make_unique<DesktopBannerView>(state_, std::move(view));
}

AdRequest DesktopAdsSdk::BuildAdRequest() {
    Record("BuildAdRequest", nlohmann::json::array());
    return AdRequest{};
}

void DesktopAdsSdk::SetInitializationSucceeds(bool succeeds) { state_->options.initializationSucceeds = succeeds; }

RequestConfiguration DesktopAdsSdk::requestConfiguration() const { return state_->configuration; }

bool DesktopAdsSdk::initialized() const { return state_->initialized; }

int DesktopAdsSdk::liveBannerViews() const {
    return static_cast<int>(std::count_if(state_->views.begin(), state_->views.end(),
                                          [](const std::shared_ptr<View>& v) { return v->phase != Phase::Destroyed; }));
}

}  // namespace engine::desktop
