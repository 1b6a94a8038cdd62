#include "UiScene.h"
#include "base/EventManager.h"
#include "ui/AnimPanelInfoAtPlayerStart.h"
#include "ui/MenuManager.h"

using namespace base;
using namespace ui;
using namespace engine;

namespace {
class MenuManagerTest : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        start = Group("Start");
        gameOver = Group("GameOver");
        auto* go = Create("MenuManager");
        go->SetActive(false);
        manager = go->AddComponent<MenuManager>();
        manager->canvasGroupStart = {start};
        manager->canvasGroupGameOver = {gameOver};
        go->SetActive(true);
    }
    static bool Shown(const CanvasGroup* g) {
        return g->gameObject()->activeSelf() && g->alpha == 1.0f && g->interactable;
    }
    static bool Hidden(const CanvasGroup* g) { return !g->gameObject()->activeSelf() && !g->interactable; }

    CanvasGroup* start = nullptr;
    CanvasGroup* gameOver = nullptr;
    MenuManager* manager = nullptr;
};

// Through one run: hidden at creation; the start menu flips in at the intro's end and out at
// the first tap; the game-over menu comes at the end of the fall. Start phases are ignored.
TEST_F(MenuManagerTest, MenusFollowTheRun) {
    EXPECT_TRUE(Hidden(start));
    EXPECT_TRUE(Hidden(gameOver));

    EventManager::DOAnimIntroEvent(AnimIntro::start);
    StepSeconds(1.1);
    EXPECT_TRUE(Hidden(start));

    EventManager::DOAnimIntroEvent(AnimIntro::end);
    EXPECT_TRUE(start->gameObject()->activeSelf());
    StepSeconds(0.9);
    EXPECT_FALSE(start->interactable);
    StepSeconds(0.2);
    EXPECT_TRUE(Shown(start));
    EXPECT_TRUE(Hidden(gameOver));

    EventManager::DOPlayerStartEvent();
    StepSeconds(0.5);
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_LT(start->alpha, 1.0f);
    StepSeconds(0.6);
    EXPECT_TRUE(Hidden(start));

    EventManager::DOAnimFailEvent(AnimFail::start);
    StepSeconds(1.1);
    EXPECT_TRUE(Hidden(gameOver));
    EventManager::DOAnimFailEvent(AnimFail::end);
    StepSeconds(1.1);
    EXPECT_TRUE(Shown(gameOver));
    EXPECT_TRUE(Hidden(start));
}

// Each handler acts once: a second intro end, start or failure end changes nothing.
TEST_F(MenuManagerTest, HandlersActOncePerActivation) {
    EventManager::DOAnimIntroEvent(AnimIntro::end);
    EventManager::DOPlayerStartEvent();
    StepSeconds(1.1);
    EXPECT_TRUE(Hidden(start));
    EventManager::DOAnimIntroEvent(AnimIntro::end);
    StepSeconds(1.1);
    EXPECT_TRUE(Hidden(start));

    EventManager::DOAnimFailEvent(AnimFail::end);
    StepSeconds(1.1);
    EXPECT_TRUE(Shown(gameOver));
    EventManager::DOPlayerStartEvent();
    EventManager::DOAnimFailEvent(AnimFail::end);
    StepSeconds(1.1);
    EXPECT_TRUE(Shown(gameOver));

    // Switched off and on again, it listens afresh.
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    EventManager::DOAnimIntroEvent(AnimIntro::end);
    StepSeconds(1.1);
    EXPECT_TRUE(Shown(start));
    EXPECT_EQ(EventManager::OnAnimIntroEvent.count(), 0u);
}

// The hold hints: edge-on at creation, the left one at -90° and the right one at +90° about the
// vertical axis; flat one second after the start; back edge-on after the failure's start.
TEST_F(MenuManagerTest, InfoPanelsSwingInAtTheStartAndOutWhenTheRunIsLost) {
    AnimPanelInfoAtPlayerStart* panels[2];
    for (int side = 0; side < 2; ++side) {
        auto* go = Element(side ? "Right" : "Left", nullptr, {100, 40}, {0, 0}, false)->gameObject();
        panels[side] = go->AddComponent<AnimPanelInfoAtPlayerStart>();
        panels[side]->isRight = side == 1;
        go->SetActive(true);
    }
    auto yaw = [](AnimPanelInfoAtPlayerStart* p) {
        glm::vec3 f = p->transform()->localRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    };
    EXPECT_NEAR(yaw(panels[0]), -90.0f, 0.01f);
    EXPECT_NEAR(yaw(panels[1]), 90.0f, 0.01f);
    EventManager::DOPlayerStartEvent();
    StepSeconds(0.5);
    EXPECT_GT(std::abs(yaw(panels[0])), 0.5f);
    StepSeconds(0.55);
    EXPECT_NEAR(yaw(panels[0]), 0.0f, 0.01f);
    EXPECT_NEAR(yaw(panels[1]), 0.0f, 0.01f);
    EventManager::DOAnimFailEvent(AnimFail::end);
    StepSeconds(1.1);
    EXPECT_NEAR(yaw(panels[0]), 0.0f, 0.01f);
    EventManager::DOAnimFailEvent(AnimFail::start);
    StepSeconds(1.05);
    EXPECT_NEAR(yaw(panels[0]), -90.0f, 0.01f);
    EXPECT_NEAR(yaw(panels[1]), 90.0f, 0.01f);
}
}  // namespace
