#include <locale>
#include <sstream>
#include <string>

#include "UiScene.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "core/GameManager.h"
#include "engine/tween/Tweens.h"
#include "ui/BestScoreText.h"
#include "ui/LastScoreText.h"
#include "ui/ScoreText.h"
#include "ui/SpeedAddText.h"
#include "ui/SpeedText.h"

using namespace base;
using namespace ui;
using namespace engine;

namespace {
class ScoreTextsTest : public UiScene {
protected:
    // A component on a holder with its text on a child, as the HUD builds them.
    template <class T>
    T* Holder(const std::string& name, Text** textOut, bool textActive = true) {
        auto* holder = Element(name, nullptr, {200, 50}, {0, 0}, false)->gameObject();
        Text* text = TextElement(name + "Text", holder->transform(), textActive);
        auto* c = holder->AddComponent<T>();
        c->text = text;
        holder->SetActive(true);
        *textOut = text;
        return c;
    }
};

// "F1" always writes one decimal with a point, even under a locale with a decimal comma.
TEST_F(ScoreTextsTest, OneDecimalWithAPointWhateverTheLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    std::ostringstream probe;
    probe << 2.5;
    EXPECT_EQ(probe.str(), "2,5");  // the locale is really in force
    for (auto [value, shown] : std::initializer_list<std::pair<float, const char*>>{
             {2.6f, "2.6"}, {0.0f, "0.0"}, {12.34f, "12.3"}, {7.0f, "7.0"}, {-1.26f, "-1.3"}, {105.96f, "106.0"}})
        EXPECT_EQ(UIHelper::FormatF1(value), shown) << value;
    std::locale::global(previous);
}

// The live score: "0" without a shake at the start, each new count written and shaken, and the
// text back home after the shake.
TEST_F(ScoreTextsTest, ScoreTextWritesCountsAndShakesAboveZero) {
    Text* text = TextElement("Score", nullptr);
    text->transform()->SetLocalPosition({5.0f, 7.0f, 0.0f});
    auto* score = text->gameObject()->AddComponent<ScoreText>();
    Step();
    EXPECT_EQ(text->text, "0");
    EXPECT_FALSE(Tweens::IsTweening(text->transform()));
    EventManager::DOSetPoint(3);
    EXPECT_EQ(text->text, "3");
    EXPECT_EQ(score->point, 3);
    EXPECT_TRUE(Tweens::IsTweening(text->transform()));
    StepSeconds(0.4);
    EXPECT_FALSE(Tweens::IsTweening(text->transform()));
    EXPECT_EQ(text->transform()->localPosition(), glm::vec3(5.0f, 7.0f, 0.0f));
}

// A run of 12 beating a best of 10: both texts show the stored values before, and 12 once the
// failure sequence has ended; a menu switched on later shows them too.
TEST_F(ScoreTextsTest, BestAndLastAfterARunOfTwelveThatBeatsTen) {
    base::Utils::SetBestScore(10);
    base::Utils::SetLastScore(4);
    Create("GameManager")->AddComponent<core::GameManager>(0.0f, 0);
    Text* best = TextElement("Best", nullptr);
    best->gameObject()->AddComponent<BestScoreText>();
    Text* last = TextElement("Last", nullptr);
    last->gameObject()->AddComponent<LastScoreText>();
    Step();
    EXPECT_EQ(best->text, "Best: 10");
    EXPECT_EQ(last->text, "Last: 4");

    for (int k = 0; k < 12; ++k) EventManager::DOAddOnePoint(nullptr);
    EXPECT_EQ(last->text, "Last: 4");
    EventManager::DOAnimFailEvent(AnimFail::start);
    EventManager::DOAnimFailEvent(AnimFail::end);
    EXPECT_EQ(best->text, "Best: 12");
    EXPECT_EQ(last->text, "Last: 12");

    Text* later = TextElement("LaterBest", nullptr, false);
    later->gameObject()->AddComponent<BestScoreText>();
    later->gameObject()->SetActive(true);
    EXPECT_EQ(later->text, "Best: 12");
}

// The speed glides: hidden until the start, then each change glides over 0.3 s; of two changes
// 0.1 s apart, the later one ends last and leaves its value.
TEST_F(ScoreTextsTest, SpeedTextGlidesAndTheLastGlideWins) {
    Text* text = nullptr;
    auto* speed = Holder<SpeedText>("Speed", &text, false);
    Step();
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EventManager::DOPlayerStartEvent();
    EXPECT_TRUE(text->gameObject()->activeSelf());
    StepSeconds(0.35);
    EXPECT_EQ(text->text, "0.0");

    EventManager::DOSetSpeed(8.0f);
    StepSeconds(0.15);
    EXPECT_NE(text->text, "0.0");
    EXPECT_NE(text->text, "8.0");
    EventManager::DOSetSpeed(2.6f);
    StepSeconds(0.2);
    EXPECT_EQ(speed->newSpeed, 2.6f);
    StepSeconds(0.2);
    EXPECT_EQ(text->text, "2.6");
}

// The pop-up: sign and one decimal; it flashes (visible, swollen) then resets, and a new change
// mid-flash restarts it from the reset state.
TEST_F(ScoreTextsTest, SpeedPopupShowsTheSignAndRestarts) {
    Text* text = nullptr;
    Holder<SpeedAddText>("Popup", &text, false);
    Step();
    EventManager::DOPlayerStartEvent();
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->color.a, 0.0f);

    EventManager::DOSetAddSpeed(AddSpeed(2.6f, -1));
    EXPECT_EQ(text->text, "-2.6");
    StepSeconds(0.1);
    EXPECT_EQ(text->color.a, 1.0f);
    EXPECT_GT(text->transform()->localScale().x, 1.5f);
    EXPECT_LT(text->transform()->localPosition().z, -1.0f);

    EventManager::DOSetAddSpeed(AddSpeed(2.6f, 1));
    EXPECT_EQ(text->text, "+2.6");
    EXPECT_EQ(text->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(text->transform()->localPosition().z, 0.0f);
    EXPECT_EQ(text->color.a, 0.0f);
    // The whole flash: 0.05 + 0.05 + 0.1 + 0.3 + 0.3 + 0.1 s; it fades out over the last 0.1 s.
    StepSeconds(0.78);
    EXPECT_EQ(text->color.a, 1.0f);
    StepSeconds(0.25);
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_FALSE(Tweens::IsTweening(text));
    EXPECT_FALSE(Tweens::IsTweening(text->transform()));

    EventManager::DOAnimFailEvent(AnimFail::end);
    EXPECT_FALSE(text->gameObject()->activeSelf());
}
}  // namespace
