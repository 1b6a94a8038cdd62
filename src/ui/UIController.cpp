/*
 * Slides a menu's elements in and out of the screen and shows the in-game, best and last scores.
 * DOAnimIN and DOAnimOUT each run two lists at the same time, one moving vertically and one
 * sideways; each list counts its arrivals, and the end event is raised once both have reported.
 * The score setters work on the controller that awoke last and do nothing when there is none.
 * DOAnimOUT also brings the in-game score down, so it arrives as the menu leaves.
 */
#include "ui/UIController.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Quorvel::Mivu {
namespace {
constexpr float kSlideSeconds = 0.5f;
constexpr float kInDelay = 0.5f;
constexpr float kInStagger = 0.1f;
constexpr float kOutDelay = 0.1f;
constexpr float kOutStagger = 0.03f;

float ScreenWidth() {
    return static_cast<float>(engine::Screen::width());
}
float ScreenHeight() {
    return static_cast<float>(engine::Screen::height());
}

engine::Tween FadeGroup(engine::CanvasGroup* group, float alpha, float seconds) {
    return engine::Tweens::To(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, seconds);
}

void SetGroupAlpha(engine::RectTransform* rect, float alpha) {
    if (auto* group = rect->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

// Counts completions of a list of slides and calls back once all of them have finished.
struct Countdown {
    size_t left;
    std::function<void()> callback;
    void Done() {
        if (left > 0 && --left == 0 && callback) callback();
    }
};

// Starts an element's move after its delay; its canvas group (if any) fades when the move starts,
// and the arrival is counted.
void StartSlide(engine::Tween move, engine::RectTransform* rect, float delay, float fadeTo, float fadeSeconds,
                const std::shared_ptr<Countdown>& count) {
    // Held through a handle because the fade starts only after the delay, when the group may be
    // gone; the fade is then skipped.
    engine::Handle<engine::CanvasGroup> group(rect->GetComponent<engine::CanvasGroup>());
    move.SetDelay(delay)
        .OnStart([group, fadeTo, fadeSeconds] {
            if (engine::CanvasGroup* g = group.get()) FadeGroup(g, fadeTo, fadeSeconds);
        })
        .OnComplete([count] { count->Done(); });
}

// Slides every element of a list with slide(rect, index, count); an empty slot counts as arrived
// at once (after its warning, when one is given).
template <class Slide>
void SlideEach(const std::vector<engine::Handle<engine::RectTransform>>& list, std::function<void()> callback,
               const char* emptySlotWarning, Slide slide) {
    // An empty list returns without calling back, so the end event of RunPair depends on both
    // lists having at least one slot.
    if (list.empty()) return;
    // The count starts at the full list size, empty slots included, so it cannot reach zero before
    // the loop has visited the last slot.
    auto count = std::make_shared<Countdown>(Countdown{list.size(), std::move(callback)});
    for (size_t i = 0; i < list.size(); ++i) {
        engine::RectTransform* rect = list[i].get();
        if (!rect) {
            if (emptySlotWarning) engine::Log::Warning(emptySlotWarning);
            // With three slots and the middle one empty, the count drops from 3 to 2 here and the
            // callback waits for the two slides. If all slots are empty, the callback runs inside
            // this loop, before SlideEach returns.
            count->Done();
            continue;
        }
        slide(rect, i, count);
    }
}

template <class T>
void SwitchOff(const std::vector<engine::Handle<T>>& list) {
    for (const auto& handle : list)
        if (T* c = handle.get()) c->SetEnabled(false);
}
}  // namespace

// Each Awake overwrites this, so with several controllers the last one to awake receives the
// scores.
engine::Handle<UIController> UIController::latest_;

UIController* UIController::Latest() {
    return latest_.get();
}

std::string UIController::AndroidPagePrefix() {
    return engine::Settings::Text("store.androidPage");
}
std::string UIController::AmazonPagePrefix() {
    return engine::Settings::Text("store.amazonPage");
}

// The identifiers are read once, at construction, while the page prefixes are looked up again each
// time a store page is built.
UIController::UIController()
    : bundleIdAndroid(engine::Settings::Text("store.androidId", "org.kestrune.game")),
      amazonID(engine::Settings::Text("store.amazonId", "0")),
      TrelliAdsURL(engine::Settings::Text("ads.addonUrl")) {}

void UIController::Awake() {
    DesactivateUIFitter();
    latest_ = this;
    SetInGameScoreOut();
}

void UIController::Start() {
    if (doAnimInAtStart) DOAnimIN();
}

// Layout components left on could move the elements back while the tweens position them. Repeated
// calls do no harm, since they only disable what is already disabled.
void UIController::DesactivateUIFitter() {
    SwitchOff(layoutGroupToDesactivateAtStart);
    SwitchOff(contentSizeFitterToDesactivateAtStart);
    SwitchOff(layoutElementToDesactivate);
}

void UIController::SetInGameScoreOut() {
    engine::Text* score = scoreIngame.get();
    if (!score) return;
    // A slide still running would pull the score back into view after it has been placed off
    // screen, so tweens on the text and on its transform are stopped first.
    engine::Tweens::Kill(score);
    engine::Tweens::Kill(score->transform());
    glm::vec3 p = score->transform()->localPosition();
    score->transform()->SetLocalPosition({p.x, 2.0f * ScreenHeight(), p.z});
}

// Runs both halves at the same time and raises the end event once, after the slower one. Each half
// receives a callback that sets its own flag and looks at the other's.
void UIController::RunPair(void (UIController::*first)(std::function<void()>),
                           void (UIController::*second)(std::function<void()>), engine::UiEvent& end) {
    // Cleared before either half starts, because a list of empty slots reports back during the
    // call itself, and a later reset would lose that.
    _firstDone = _secondDone = false;
    engine::Handle<UIController> me(this);
    engine::UiEvent* endEvent = &end;
    // Whichever half finishes last clears both flags and raises the end.
    auto finish = [me, endEvent](bool UIController::*own, bool UIController::*other) {
        // The slides can outlive the controller. The end events passed in are its own members, so
        // the pointer to the event may be used only after this check.
        UIController* c = me.get();
        if (!c) return;
        c->*own = true;
        if (c->*other) {
            // Cleared before the event is raised, so a listener that starts the next animation
            // from it finds the flags fresh and does not have them wiped afterwards.
            c->_firstDone = c->_secondDone = false;
            endEvent->Invoke();
        }
    };
    (this->*first)([finish] { finish(&UIController::_firstDone, &UIController::_secondDone); });
    (this->*second)([finish] { finish(&UIController::_secondDone, &UIController::_firstDone); });
}

void UIController::DOAnimIN() {
    AnimTrelliShare(true);
    DesactivateUIFitter();
    // Raised before the slides begin, so listeners run before the elements are moved off screen,
    // and the start precedes the end even if both halves finish at once.
    OnUIAnimInStart.Invoke();
    RunPair(&UIController::AnimateINFromTop, &UIController::AnimateINHorizontaly, OnUIAnimInEnd);
}

void UIController::DOAnimOUT() {
    AnimTrelliShare(false);
    DOAnimInScoreInGame();
    OnUIAnimOutStart.Invoke();
    RunPair(&UIController::AnimateOUTFromTop, &UIController::AnimateOUTHorizontaly, OnUIAnimOutEnd);
}

void UIController::DOAnimInScoreInGame() {
    // Puts the score at its starting height, twice the screen height, so each entrance covers the
    // same distance wherever the score was.
    SetInGameScoreOut();
    if (engine::Text* score = scoreIngame.get())
        engine::Tweens::DOLocalMoveY(score->transform(), 0.0f, kSlideSeconds).SetDelay(kInDelay);
}

void UIController::DOAnimOutScoreInGame() {
    engine::Text* score = scoreIngame.get();
    if (!score) return;
    engine::Tweens::Kill(score);
    engine::Tweens::Kill(score->transform());
    engine::Tweens::DOLocalMoveY(score->transform(), 2.0f * ScreenHeight(), kSlideSeconds).SetDelay(kInDelay);
}

void UIController::DOAnimOutScore() {
    if (UIController* latest = Latest()) latest->DOAnimOutScoreInGame();
}

void UIController::SetScore(std::int32_t score) {
    UIController* latest = Latest();
    if (!latest) return;
    engine::Text* text = latest->scoreIngame.get();
    if (!text) return;
    text->text = std::to_string(score);
    engine::Transform* t = text->transform();
    engine::Tweens::Kill(text);
    engine::Tweens::Kill(t);
    // Killing a pulse halfway leaves the text at an in-between size, and the next pulse would then
    // grow from there and return to it.
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Two yoyo loops of 0.3 s take the scale from 1 to 1.5 and back, 0.6 s in total. A score of
    // zero is written without a pulse.
    if (score != 0)
        engine::Tweens::DOScale(t, glm::vec3(1.5f, 1.5f, 1.0f), 0.3f)
            .SetEase(engine::Ease::InBack)
            .SetLoops(2, engine::LoopType::Yoyo);
}

void UIController::SetUIBestScore(std::int32_t point) {
    if (UIController* latest = Latest(); latest && latest->textBest)
        latest->textBest->text = "Best\n " + std::to_string(point);
}

void UIController::SetUILastScore(std::int32_t point) {
    if (UIController* latest = Latest(); latest && latest->textLast)
        latest->textLast->text = "Last\n " + std::to_string(point);
}

namespace {
// A store page: its prefix followed by the identifier, or nothing where the build sets no page.
std::string Page(const std::string& prefix, const std::string& id) {
    // An empty prefix gives an empty result instead of a bare identifier, which would not be a
    // usable page.
    return prefix.empty() ? std::string() : prefix + id;
}
}  // namespace

std::string UIController::URL_ANDROID() const {
    return Page(AndroidPagePrefix(), bundleIdAndroid);
}
std::string UIController::URL_AMAZON() const {
    return Page(AmazonPagePrefix(), amazonID);
}
std::string UIController::URL_STORE() const {
    return isAmazon ? URL_AMAZON() : URL_ANDROID();
}

void UIController::AnimTrelliShare(bool animIn) {
    engine::RectTransform* button = buttonTrelliShare.get();
    if (!button) return;
    engine::Transform* t = button->transform();
    if (animIn) {
        // The button grows from nothing in x and y only; its z scale is kept in both directions.
        // Hiding it shrinks from whatever size it has at that moment.
        glm::vec3 s = t->localScale();
        t->SetLocalScale({0.0f, 0.0f, s.z});
        engine::Tweens::DOScale(t, glm::vec3(1.0f, 1.0f, s.z), 0.3f);
    } else {
        engine::Tweens::DOScale(t, glm::vec3(0.0f, 0.0f, t->localScale().z), 0.3f);
    }
}

void UIController::OnClickedTrelliShare() {
    engine::Log::Warning("Sharing a screenshot needs the separate sharing add-on, which this build does not include.");
    engine::Log::Warning("The add-on posts the run's screenshot and score to the player's social apps.");
    engine::Log::Warning("Details: " + TrelliAdsURL);
    // A click only logs the warnings and hides the button; the next DOAnimIN brings it back.
    AnimTrelliShare(false);
}

void UIController::AnimateINFromTop(std::function<void()> callback) {
    // Repeated here so that the layouts are also off when this half is started without DOAnimIN.
    DesactivateUIFitter();
    AnimateIn(toAnimateFromTop, false, std::move(callback));
}

void UIController::AnimateINHorizontaly(std::function<void()> callback) {
    AnimateIn(toAnimateHorizontaly, true, std::move(callback));
}

void UIController::AnimateIn(const std::vector<engine::Handle<engine::RectTransform>>& list, bool horizontal,
                             std::function<void()> callback) {
    // Only the side lists are meant to have empty slots.
    const char* warning = horizontal ? nullptr : "UIController: an empty slot in the list of elements from the top";
    SlideEach(list, std::move(callback), warning,
              [horizontal](engine::RectTransform* rect, size_t i, const std::shared_ptr<Countdown>& count) {
                  engine::Transform* t = rect->transform();
                  glm::vec3 p = t->localPosition();
                  // Neighbours come from opposite sides: on a screen 1000 wide, index 0 starts at
                  // x = -2000 and index 1 at x = 2000.
                  const float side = i % 2 == 0 ? -1.0f : 1.0f;
                  t->SetLocalPosition(horizontal ? glm::vec3(side * 2.0f * ScreenWidth(), p.y, 0.0f)
                                                 : glm::vec3(p.x, 2.0f * ScreenHeight(), p.z));
                  // Made transparent now, since the fade to 1 begins only when the element's delay
                  // has passed. Elements without a canvas group stay as they are.
                  SetGroupAlpha(rect, 0.0f);
                  // The target is local 0 on the moving axis, so an element's resting place has to
                  // be zero there; any other offset it had is not restored.
                  engine::Tween move = horizontal ? engine::Tweens::DOLocalMoveX(t, 0.0f, kSlideSeconds)
                                                  : engine::Tweens::DOLocalMoveY(t, 0.0f, kSlideSeconds);
                  // The delay grows with the index: index 3 waits 0.5 + 3 * 0.1 = 0.8 s and
                  // arrives at 1.3 s. Empty slots keep their turn in the stagger.
                  StartSlide(move, rect, kInDelay + kInStagger * static_cast<float>(i), 1.0f, horizontal ? 0.5f : 0.2f,
                             count);
              });
}

void UIController::AnimateOut(const std::vector<engine::Handle<engine::RectTransform>>& list, bool horizontal,
                              std::function<void()> callback) {
    SlideEach(list, std::move(callback), "UIController: an empty slot in a list of elements to slide out",
              [horizontal](engine::RectTransform* rect, size_t i, const std::shared_ptr<Countdown>& count) {
                  engine::Transform* t = rect->transform();
                  // The fade out runs from the current alpha, so a group caught partly faded is
                  // made opaque first.
                  SetGroupAlpha(rect, 1.0f);
                  // Even indexes leave to the left and odd ones to the right, the sides AnimateIn
                  // brings them from.
                  engine::Tween move =
                      horizontal
                          ? engine::Tweens::DOLocalMoveX(t, (i % 2 == 0 ? -2.0f : 2.0f) * ScreenWidth(), kSlideSeconds)
                          : engine::Tweens::DOLocalMoveY(t, 2.0f * ScreenHeight(), kSlideSeconds);
                  // Leaving is quicker than entering: index 3 waits 0.1 + 3 * 0.03 = 0.19 s and is
                  // gone at 0.69 s. The fade lasts as long as the slide.
                  StartSlide(move, rect, kOutDelay + kOutStagger * static_cast<float>(i), 0.0f, 0.5f, count);
              });
}

void UIController::AnimateOUTFromTop(std::function<void()> callback) {
    AnimateOut(toAnimateFromTop, false, std::move(callback));
}

void UIController::AnimateOUTHorizontaly(std::function<void()> callback) {
    AnimateOut(toAnimateHorizontaly, true, std::move(callback));
}

}  // namespace Quorvel::Mivu
