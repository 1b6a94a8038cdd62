#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/UIController.h"

using namespace engine;
using Quorvel::Mivu::UIController;

namespace {
class UIControllerTest : public UiScene {
protected:
    // A controller built inactive so that its lists are in place when it wakes.
    UIController* Controller(std::vector<RectTransform*> fromTop, std::vector<RectTransform*> sides,
                             bool animIn = true) {
        auto* go = Create("UIController");
        go->SetActive(false);
        auto* c = go->AddComponent<UIController>();
        c->toAnimateFromTop.assign(fromTop.begin(), fromTop.end());
        c->toAnimateHorizontaly.assign(sides.begin(), sides.end());
        c->doAnimInAtStart = animIn;
        c->OnUIAnimInStart.AddListener([this] { heard.push_back("in start"); });
        c->OnUIAnimInEnd.AddListener([this] { heard.push_back("in end"); });
        c->OnUIAnimOutEnd.AddListener([this] { heard.push_back("out end"); });
        go->SetActive(true);
        return c;
    }
    RectTransform* Slider(const std::string& name, float y) {
        auto* rect = Element(name, nullptr, {80, 40}, {0, y});
        rect->gameObject()->AddComponent<CanvasGroup>();
        return rect;
    }
    std::vector<std::string> heard;
};

// Three side elements: 0 and 2 from the left, 1 from the right, leaving 0.5, 0.6 and 0.7 s
// after the slide-in starts, and the end raised once both lists have arrived.
TEST_F(UIControllerTest, SideElementsLeaveInTurnFromAlternateSides) {
    RectTransform* top = Slider("Top", 0);
    std::vector<RectTransform*> sides{Slider("S0", 100), Slider("S1", 200), Slider("S2", 300)};
    Controller({top}, sides);
    Step();  // Start: the slide-in begins
    const float w = 2.0f * static_cast<float>(Screen::width());
    EXPECT_EQ(sides[0]->transform()->localPosition().x, -w);
    EXPECT_EQ(sides[1]->transform()->localPosition().x, w);
    EXPECT_EQ(sides[2]->transform()->localPosition().x, -w);
    EXPECT_EQ(sides[1]->transform()->localPosition().y, 200.0f);
    EXPECT_EQ(top->transform()->localPosition().y, 2.0f * static_cast<float>(Screen::height()));
    EXPECT_EQ(sides[0]->GetComponent<CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(heard, std::vector<std::string>{"in start"});

    // Each element is still at its start just before its delay and has moved just after it.
    for (int i = 0; i < 3; ++i) {
        const float delay = 0.5f + 0.1f * static_cast<float>(i);
        SCOPED_TRACE(i);
        const double until = delay - 1.5 / 60.0;
        StepUntil([&] { return Time::time() >= until; });
        EXPECT_EQ(std::abs(sides[static_cast<size_t>(i)]->transform()->localPosition().x), w);
        Step(3);
        EXPECT_LT(std::abs(sides[static_cast<size_t>(i)]->transform()->localPosition().x), w);
    }
    StepSeconds(0.7);
    for (RectTransform* s : sides) {
        EXPECT_EQ(s->transform()->localPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(s->GetComponent<CanvasGroup>()->alpha, 1.0f);
    }
    EXPECT_EQ(top->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"in start", "in end"}));
}

// Without elements from the top, the slide-in never reports its end; an empty side slot
// counts as arrived.
TEST_F(UIControllerTest, EmptyTopListNeverEndsTheSlideIn) {
    Controller({}, {Slider("S0", 0), nullptr});
    StepSeconds(2.0);
    EXPECT_EQ(heard, std::vector<std::string>{"in start"});

    heard.clear();
    RectTransform* top = Slider("Top", 0);
    UIController* c = Controller({top}, {nullptr, Slider("S1", 0)});
    StepSeconds(2.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"in start", "in end"}));
    c->DOAnimOUT();
    StepSeconds(1.0);
    EXPECT_EQ(heard.back(), "out end");
    EXPECT_EQ(top->transform()->localPosition().y, 2.0f * static_cast<float>(Screen::height()));
}

// The score: 0 without a pulse, 7 with one that ends at scale 1; the score text starts off
// screen. The best and last lines, and the layout components switched off on waking.
TEST_F(UIControllerTest, ScoreTextsAndLayout) {
    Text* score = TextElement("Score");
    Text* best = TextElement("Best");
    Text* last = TextElement("Last");
    auto* layout = Create("Layout")->AddComponent<VerticalLayoutGroup>();
    auto* go = Create("UIController");
    go->SetActive(false);
    auto* c = go->AddComponent<UIController>();
    c->scoreIngame = score;
    c->textBest = best;
    c->textLast = last;
    c->layoutGroupToDesactivateAtStart = {layout};
    c->doAnimInAtStart = false;
    go->SetActive(true);
    EXPECT_EQ(UIController::Latest(), c);
    EXPECT_FALSE(layout->enabled());
    EXPECT_EQ(score->transform()->localPosition().y, 2.0f * static_cast<float>(Screen::height()));

    UIController::SetScore(0);
    EXPECT_EQ(score->text, "0");
    EXPECT_FALSE(Tweens::IsTweening(score->transform()));
    UIController::SetScore(7);
    EXPECT_EQ(score->text, "7");
    EXPECT_TRUE(Tweens::IsTweening(score->transform()));
    StepSeconds(0.7);
    EXPECT_FALSE(Tweens::IsTweening(score->transform()));
    EXPECT_FLOAT_EQ(score->transform()->localScale().x, 1.0f);

    UIController::SetUIBestScore(12);
    UIController::SetUILastScore(5);
    EXPECT_EQ(best->text, "Best\n 12");
    EXPECT_EQ(last->text, "Last\n 5");

    c->DOAnimInScoreInGame();
    StepSeconds(1.1);
    EXPECT_EQ(score->transform()->localPosition().y, 0.0f);
}
}  // namespace
