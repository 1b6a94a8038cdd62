#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class ContentSizeFitter;
class LayoutElement;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

namespace Quorvel::Mivu {

using OnUIAnimInStartHandler = engine::UiEvent;
using OnUIAnimInEndHandler = engine::UiEvent;
using OnUIAnimOUTStartHandler = engine::UiEvent;
using OnUIAnimOUTEndHandler = engine::UiEvent;

/// The menu kit's controller: slides the menu's elements in from the top and from the sides when
/// the scene starts (and out again on request), keeps the in-game score off screen until asked,
/// and offers the score texts and the store page address of the rate button.
class UIController : public engine::Component {
public:
    /// The store page is the Amazon store's instead of the Android store's.
    bool isAmazon = false;
    /// Application identifier in the Android store.
    std::string bundleIdAndroid;
    /// Product identifier in the Amazon store.
    std::string amazonID;
    /// The share button that pops in and out with the menu; may be absent.
    engine::Handle<engine::RectTransform> buttonTrelliShare;
    /// Link named in the add-on notices of the share button.
    std::string TrelliAdsURL;
    /// Slide the menu in when the scene starts.
    bool doAnimInAtStart = true;
    /// The most recently created controller that still lives, which the static operations act
    /// on; none before the first and once it is gone.
    static UIController* Latest();
    /// The in-game score; may be absent.
    engine::Handle<engine::Text> scoreIngame;
    std::vector<engine::Handle<engine::VerticalLayoutGroup>> layoutGroupToDesactivateAtStart;
    std::vector<engine::Handle<engine::ContentSizeFitter>> contentSizeFitterToDesactivateAtStart;
    std::vector<engine::Handle<engine::LayoutElement>> layoutElementToDesactivate;
    /// Elements that slide in from above the screen, one after the other.
    std::vector<engine::Handle<engine::RectTransform>> toAnimateFromTop;
    /// Elements that slide in from the sides: even positions from the left, odd from the right.
    /// Empty slots are allowed here.
    std::vector<engine::Handle<engine::RectTransform>> toAnimateHorizontaly;
    engine::Handle<engine::Text> textLast;
    engine::Handle<engine::Text> textBest;
    OnUIAnimInStartHandler OnUIAnimInStart;
    OnUIAnimInEndHandler OnUIAnimInEnd;
    OnUIAnimOUTStartHandler OnUIAnimOutStart;
    OnUIAnimOUTEndHandler OnUIAnimOutEnd;

    /// Address prefixes of the two stores' pages (settings "store.androidPage" and
    /// "store.amazonPage"); the identifiers default from "store.androidId" and "store.amazonId".
    static std::string AndroidPagePrefix();
    static std::string AmazonPagePrefix();

    UIController();

    void DesactivateUIFitter();
    void SetInGameScoreOut();
    void DOAnimIN();
    void DOAnimOUT();
    void DOAnimInScoreInGame();
    void DOAnimOutScoreInGame();
    static void DOAnimOutScore();
    static void SetScore(std::int32_t score);
    static void SetUIBestScore(std::int32_t point);
    static void SetUILastScore(std::int32_t point);
    /// The Amazon page when isAmazon, else the Android page.
    std::string URL_STORE() const;
    std::string URL_ANDROID() const;
    std::string URL_AMAZON() const;
    void AnimTrelliShare(bool animIn);
    void OnClickedTrelliShare();

    /// Slide-ins and slide-outs; `callback` runs when every element of the list has arrived and
    /// never for an absent or empty list.
    void AnimateINFromTop(std::function<void()> callback);
    void AnimateINHorizontaly(std::function<void()> callback);
    void AnimateOUTFromTop(std::function<void()> callback);
    void AnimateOUTHorizontaly(std::function<void()> callback);

    void Awake() override;
    void Start() override;

private:
    /// Runs both halves of a slide and raises `end` once both have finished.
    void RunPair(void (UIController::*first)(std::function<void()>),
                 void (UIController::*second)(std::function<void()>), engine::UiEvent& end);
    void AnimateIn(const std::vector<engine::Handle<engine::RectTransform>>& list, bool horizontal,
                   std::function<void()> callback);
    void AnimateOut(const std::vector<engine::Handle<engine::RectTransform>>& list, bool horizontal,
                    std::function<void()> callback);

    static engine::Handle<UIController> latest_;
    bool _firstDone = false;
    bool _secondDone = false;
};

}  // namespace Quorvel::Mivu
