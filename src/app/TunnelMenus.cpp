#include "app/TunnelMenus.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/SongBestUI.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "libraryui/LibraryNavigation.h"
#include "ui/AnimPanelInfoAtPlayerStart.h"
#include "ui/BestScoreText.h"
#include "ui/ButtonTransitionAnimation.h"
#include "ui/HoldHints.h"
#include "ui/LastScoreText.h"
#include "ui/MenuManager.h"
#include "ui/RunButtons.h"
#include "ui/ScoreText.h"
#include "ui/SpeedAddText.h"
#include "ui/SpeedText.h"
#include "ui/StartKey.h"
#include "ui/UIController.h"

using namespace ui;

namespace app {
namespace {
using namespace engine;

// A phone-sized canvas: the 320 × 568 reference fits any window (a wide window gives a wider
// canvas, a tall one a taller canvas), so a standard 320 × 50 banner takes the bottom 50 units
// and the menus, anchored to the top centre, stay a centred column.
constexpr glm::vec2 kReference{320.0f, 568.0f};
constexpr float kBannerHeight = 50.0f;

// The run is white and pale rose: dark plum ink, a raspberry accent, milky cards.
constexpr glm::vec4 kInk{0.25f, 0.15f, 0.24f, 1.0f};
constexpr glm::vec4 kSoftInk{0.45f, 0.32f, 0.43f, 1.0f};
constexpr glm::vec4 kAccent{0.66f, 0.30f, 0.45f, 1.0f};
// The speed-change pop-up's ink: the accent deepened, so that it keeps its contrast on its halo.
constexpr glm::vec4 kPopupInk{0.55f, 0.16f, 0.34f, 1.0f};
constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 0.80f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kCentre{0.5f, 0.5f};

RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                    bool active = true) {
    auto* go = GameObject::Create(name, parent, active);
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchors(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Image* Panel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
             glm::vec4 color) {
    auto* image = Rect(name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, glm::vec4 color,
            glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 position = glm::vec2(0.0f), glm::vec2 box = {300.0f, 0.0f},
            TextAnchor align = TextAnchor::MiddleCenter, bool active = true) {
    auto* rect = Rect(name, parent, anchor, {box.x, box.y > 0.0f ? box.y : size * 1.3f}, position, active);
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = align;
    return label;
}

// A desktop's keyboard: the texts that say what to touch also name the keys.
bool KeyLines() {
    return !Application::isMobilePlatform();
}

// Halo width, in canvas units, that keeps the run's texts readable over every tube colour.
constexpr float kHalo = 2.0f;

// Gives a text a light halo round its glyphs; returns the text.
Text* Haloed(Text* text) {
    text->outlineColor = kWhite;
    text->outlineWidth = kHalo;
    return text;
}

// A full-screen canvas group that a menu manager shows and hides, over a milky veil that keeps
// its texts readable against the tube.
CanvasGroup* MenuGroup(const std::string& name, Transform* canvas) {
    auto* go = GameObject::Create(name, canvas);
    go->AddComponent<RectTransform>()->Stretch();
    auto* veil = GameObject::Create(name + "Veil", go->transform());
    veil->AddComponent<RectTransform>()->Stretch();
    auto* image = veil->AddComponent<Image>();
    image->color = {1.0f, 0.97f, 0.97f, 0.45f};
    image->raycastTarget = false;
    return go->AddComponent<CanvasGroup>();
}

Canvas* MakeCanvas(const std::string& name, int order) {
    auto* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = kReference;
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    canvas->sortingOrder = order;
    return canvas;
}

// A card holding one score line; the text is what slides, the card's slot stays put.
Text* ScoreCard(const std::string& name, Transform* parent, float x, float y) {
    auto* slot = Rect(name + "Slot", parent, kTop, {132.0f, 44.0f}, {x, y});
    auto* card = Rect(name, slot->transform(), kCentre, {132.0f, 44.0f}, {0.0f, 0.0f});
    card->gameObject()->AddComponent<CanvasGroup>();
    auto* back = card->gameObject()->AddComponent<Image>();
    back->color = kCard;
    back->raycastTarget = false;
    return Haloed(Label(name + "Text", card->transform(), "", 18, kInk, kCentre, {0.0f, 0.0f}, {132.0f, 44.0f}));
}

template <class T>
T* Attach(Text* text) {
    auto* c = text->gameObject()->AddComponent<T>();
    c->text = text;
    return c;
}

// A raspberry button with the run's press animation; `bind` wires its action.
template <class Action>
Action* RunButton(const std::string& name, Transform* parent, const std::string& caption, glm::vec2 size,
                  glm::vec2 position, int fontSize, void (Action::*operation)()) {
    auto* rect = Rect(name, parent, kTop, size, position, false);
    auto* face = rect->gameObject()->AddComponent<Image>();
    face->color = kAccent;
    Label(name + "Caption", rect->transform(), caption, fontSize, kWhite, kCentre, {0.0f, 0.0f}, size);
    auto* action = rect->gameObject()->AddComponent<Action>();
    auto* press = rect->gameObject()->AddComponent<Quorvel::Kestrune::ButtonTransitionAnimation>();
    Handle<Action> target(action);
    press->Onclicked.AddListener([target, operation] {
        if (Action* a = target.get()) (a->*operation)();
    });
    rect->gameObject()->SetActive(true);
    return action;
}

void BuildHud() {
    Transform* canvas = MakeCanvas("HudCanvas", 0)->transform();

    auto* score = Label("ScoreHud", canvas, "0", 46, kInk, kTop, {0.0f, -42.0f}, {160.0f, 56.0f});
    Attach<ScoreText>(Haloed(score));

    // The speed value and its caption switch on together when the run starts.
    auto* speedHolder = Rect("SpeedHud", canvas, {0.0f, 1.0f}, {90.0f, 50.0f}, {58.0f, -40.0f});
    auto* speed = Label("SpeedValue", speedHolder->transform(), "0.0", 22, kInk, kCentre, {0.0f, -7.0f}, {90.0f, 28.0f},
                        TextAnchor::MiddleLeft, false);
    Haloed(speed);
    Haloed(Label("SpeedCaption", speed->transform(), "SPEED", 10, kInk, kCentre, {0.0f, 19.0f}, {90.0f, 14.0f},
                 TextAnchor::MiddleLeft));
    auto* speedText = speedHolder->gameObject()->AddComponent<SpeedText>();
    speedText->text = speed;

    // The speed change shows small, right under the speed value and on its left edge, clear of
    // the score at the top centre and the combo meter at the top right; it swells a little
    // from its left end.
    auto* popupHolder = Rect("SpeedPopupHud", canvas, {0.0f, 1.0f}, {90.0f, 20.0f}, {58.0f, -84.0f});
    auto* popup = Label("SpeedPopup", popupHolder->transform(), "", 13, kPopupInk, {0.0f, 0.5f}, {0.0f, 0.0f},
                        {60.0f, 20.0f}, TextAnchor::MiddleLeft, false);
    popup->GetComponent<RectTransform>()->SetPivot({0.0f, 0.5f});
    auto* popupText = popupHolder->gameObject()->AddComponent<SpeedAddText>();
    popupText->text = Haloed(popup);
    popupText->peakScale = 1.3f;
}

// The hold hints: one card per half of the screen, well above the banner's strip and clear of
// the floor right under the player, hinged on the screen's edge so that it swings in like a door.
void BuildHoldHints() {
    Transform* canvas = MakeCanvas("HintCanvas", 1)->transform();
    const bool keyLines = KeyLines();
    // Built inactive: the hints find both cards in place when they wake.
    auto* hintsObject = GameObject::Create("HoldHints", canvas, false);
    auto* hints = hintsObject->AddComponent<HoldHints>();
    for (bool right : {false, true}) {
        const float side = right ? 1.0f : 0.0f;
        auto* rect = Rect(right ? "HintRight" : "HintLeft", canvas, {side, 0.0f}, {124.0f, keyLines ? 62.0f : 50.0f},
                          {right ? -8.0f : 8.0f, kBannerHeight + 110.0f}, false);
        rect->SetPivot({side, 0.5f});
        auto* back = rect->gameObject()->AddComponent<Image>();
        back->color = hints->restColour;
        back->raycastTarget = false;
        (right ? hints->right : hints->left) = {rect->gameObject()->AddComponent<CanvasGroup>(), back};
        Label("HintTitle", rect->transform(), right ? "HOLD RIGHT  \u25B6" : "\u25C0  HOLD LEFT", 14, kInk, kCentre,
              {0.0f, keyLines ? 15.0f : 8.0f}, {120.0f, 20.0f});
        Label("HintLine", rect->transform(), right ? "to turn right" : "to turn left", 11, kSoftInk, kCentre,
              {0.0f, keyLines ? -7.0f : -11.0f}, {120.0f, 14.0f});
        if (keyLines)
            Label("HintKey", rect->transform(), right ? "or hold the → key" : "or hold the ← key", 10, kSoftInk,
                  kCentre, {0.0f, -21.0f}, {120.0f, 13.0f});
        rect->gameObject()->AddComponent<AnimPanelInfoAtPlayerStart>()->isRight = right;
        rect->gameObject()->SetActive(true);
    }
    hintsObject->SetActive(true);
}

CanvasGroup* BuildStartMenu(Transform* canvas, Quorvel::Mivu::UIController& controller) {
    CanvasGroup* group = MenuGroup("StartMenu", canvas);
    Transform* root = group->transform();

    auto* titleSlot = Rect("TitleSlot", root, kTop, {300.0f, 80.0f}, {0.0f, -150.0f});
    auto* title = Rect("Title", titleSlot->transform(), kCentre, {300.0f, 80.0f}, {0.0f, 0.0f});
    title->gameObject()->AddComponent<CanvasGroup>();
    Label("TitleText", title->transform(), "KESTRUNE", 42, kInk, kCentre, {0.0f, 10.0f}, {300.0f, 50.0f});
    Label("TitleLine", title->transform(), "ride the tube to the beat", 13, kSoftInk, kCentre, {0.0f, -24.0f},
          {300.0f, 18.0f});

    Text* best = ScoreCard("BestCard", root, -72.0f, -236.0f);
    Attach<BestScoreText>(best);
    Text* last = ScoreCard("LastCard", root, 72.0f, -236.0f);
    Attach<LastScoreText>(last);
    // The song the run plays and its own best, between the score cards and the instructions.
    Text* song = Label("SongLine", root, "", 11, kSoftInk, kTop, {0.0f, -267.0f}, {280.0f, 16.0f});
    song->ellipsis = true;

    Panel("HowToPlay", root, kTop, {280.0f, 118.0f}, {0.0f, -336.0f}, kCard);
    Transform* how = root->Find("HowToPlay");
    Label("HowTitle", how, "HOW TO PLAY", 14, kAccent, kCentre, {0.0f, 40.0f}, {260.0f, 18.0f});
    Label("HowText", how,
          "Hold the left or right half of the\nscreen to hop around the tube.\nStay on the cubes and catch the "
          "points:\na full combo slows time down.",
          12, kInk, kCentre, {0.0f, -10.0f}, {260.0f, 76.0f});

    Label("TapToStart", root, "TAP TO START", 20, kAccent, kTop, {0.0f, -432.0f}, {300.0f, 28.0f});
    if (KeyLines())
        Label("StartKeys", root, "or press Enter or Space", 12, kSoftInk, kTop, {0.0f, -454.0f}, {300.0f, 16.0f});
    canvas->gameObject()->AddComponent<StartKey>();

    controller.toAnimateFromTop = {title};
    controller.toAnimateHorizontaly = {best->transform()->parent()->gameObject()->GetComponent<RectTransform>(),
                                       last->transform()->parent()->gameObject()->GetComponent<RectTransform>()};
    controller.textBest = best;
    controller.textLast = last;
    return group;
}

CanvasGroup* BuildGameOverMenu(Transform* canvas, Transform* alwaysOn) {
    CanvasGroup* group = MenuGroup("GameOverMenu", canvas);
    Transform* root = group->transform();

    Label("GameOverTitle", root, "GAME OVER", 34, kInk, kTop, {0.0f, -120.0f}, {300.0f, 44.0f});
    Panel("ScorePanel", root, kTop, {200.0f, 92.0f}, {0.0f, -196.0f}, kCard);
    Transform* panel = root->Find("ScorePanel");
    Label("ScoreCaption", panel, "SCORE", 12, kSoftInk, kCentre, {0.0f, 30.0f}, {200.0f, 16.0f});
    // The count follows the run while the menu is hidden: its writer lives outside the menu.
    Text* finalScore = Label("FinalScore", panel, "0", 50, kInk, kCentre, {0.0f, -8.0f}, {200.0f, 60.0f});
    auto* writer = GameObject::Create("FinalScoreWriter", alwaysOn, false);
    writer->AddComponent<ScoreText>()->text = finalScore;
    writer->SetActive(true);

    Attach<BestScoreText>(ScoreCard("GameOverBest", root, -72.0f, -272.0f));
    Attach<LastScoreText>(ScoreCard("GameOverLast", root, 72.0f, -272.0f));
    // The song's own best under the cards; a new one also shows a badge on the score's corner.
    Haloed(Label("SongBestLine", root, "", 13, kInk, kTop, {0.0f, -307.0f}, {280.0f, 18.0f}));
    Image* badge = Panel("NewBestBadge", panel, kCentre, {92.0f, 24.0f}, {76.0f, 36.0f}, kAccent);
    Label("NewBestText", badge->transform(), "NEW BEST!", 12, kWhite, kCentre, {0.0f, 0.0f}, {92.0f, 24.0f});

    RunButton<Quorvel::Kestrune::ButtonRestart>("ButtonRestart", root, "RESTART", {200.0f, 50.0f}, {0.0f, -346.0f}, 20,
                                                &Quorvel::Kestrune::ButtonRestart::OnClickedRestart);
    auto* rate = RunButton<Quorvel::Kestrune::ButtonRate>("ButtonRate", root, "RATE", {96.0f, 40.0f}, {-52.0f, -412.0f},
                                                          14, &Quorvel::Kestrune::ButtonRate::OnClickedRateUs);
    auto* more = RunButton<Quorvel::Kestrune::ButtonMoreGames>("ButtonMoreGames", root, "MORE GAMES", {96.0f, 40.0f},
                                                               {52.0f, -412.0f}, 12,
                                                               &Quorvel::Kestrune::ButtonMoreGames::OnClickedMoreGames);
    // A build without the page leaves its button out rather than open nothing.
    if (rate->ANDROIDURL.empty()) rate->gameObject()->SetActive(false);
    if (more->URLForPlatform().empty()) more->gameObject()->SetActive(false);
    // Back to the song list, clear of the banner's strip; it keeps its place when the two are out.
    RunButton<libraryui::ButtonSongs>("ButtonSongs", root, "SONGS", {200.0f, 44.0f}, {0.0f, -470.0f}, 18,
                                      &libraryui::ButtonSongs::OnClickedSongs);
    return group;
}
}  // namespace

void BuildTunnelMenus() {
    BuildHud();
    BuildHoldHints();

    Canvas* canvas = MakeCanvas("MenuCanvas", 2);
    // The controller and the menu manager read their lists when they wake, so both are added to
    // inactive objects that are switched on once the menus exist.
    auto* controllerObject = GameObject::Create("UIController", canvas->transform(), false);
    auto* controller = controllerObject->AddComponent<Quorvel::Mivu::UIController>();
    CanvasGroup* start = BuildStartMenu(canvas->transform(), *controller);
    CanvasGroup* gameOver = BuildGameOverMenu(canvas->transform(), canvas->transform());

    // The song's own best, written at every game over whichever panel shows.
    auto* keeperObject = GameObject::Create("SongBestKeeper", canvas->transform(), false);
    auto* keeper = keeperObject->AddComponent<SongBestKeeper>();
    keeper->startLine = start->transform()->Find("SongLine")->gameObject()->GetComponent<Text>();
    keeper->gameOverLine = gameOver->transform()->Find("SongBestLine")->gameObject()->GetComponent<Text>();
    keeper->newBestBadge = gameOver->transform()->Find("ScorePanel")->Find("NewBestBadge");
    keeperObject->SetActive(true);

    auto* managerObject = GameObject::Create("MenuManager", canvas->transform(), false);
    auto* manager = managerObject->AddComponent<MenuManager>();
    manager->canvasGroupStart = {start};
    manager->canvasGroupGameOver = {gameOver};
    managerObject->SetActive(true);
    controllerObject->SetActive(true);
}

}  // namespace app
