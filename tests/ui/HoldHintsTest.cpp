#include <gtest/gtest.h>

#include "TestWorld.h"
#include "base/EventManager.h"
#include "base/InputTouch.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/HoldHints.h"

using namespace base;
using namespace engine;

namespace {
class HoldHintsTest : public TestWorld {
protected:
    ui::HoldHints* hints = nullptr;
    CanvasGroup* leftGroup = nullptr;
    CanvasGroup* rightGroup = nullptr;
    Image* leftFace = nullptr;
    Image* rightFace = nullptr;

    void SetUp() override {
        TestWorld::SetUp();
        Create("InputTouch")->AddComponent<InputTouch>();
        auto* left = Create("HintLeft");
        auto* right = Create("HintRight");
        leftGroup = left->AddComponent<CanvasGroup>();
        rightGroup = right->AddComponent<CanvasGroup>();
        leftFace = left->AddComponent<Image>();
        rightFace = right->AddComponent<Image>();
        auto* go = GameObject::Create("HoldHints", nullptr, false);
        hints = go->AddComponent<ui::HoldHints>();
        hints->left = {leftGroup, leftFace};
        hints->right = {rightGroup, rightFace};
        go->SetActive(true);
        Step();
    }
    // A finger held on one half of the screen for the given seconds, then lifted.
    void Hold(bool right, double seconds) {
        const float w = static_cast<float>(Screen::width());
        Input::FingerDown(0, {right ? w * 0.75f : w * 0.25f, 10.0f});
        StepSeconds(seconds);
        Input::FingerUp(0);
        Step(2);
    }
};
}  // namespace

// Each card lights up while its side is held (a finger through the touch model), and only then.
TEST_F(HoldHintsTest, CardLightsUpWhileItsSideIsHeld) {
    EventManager::DOPlayerStartEvent();
    const float w = static_cast<float>(Screen::width());
    Input::FingerDown(0, {w * 0.25f, 10.0f});
    Step(2);
    EXPECT_EQ(leftFace->color, hints->litColour);
    EXPECT_EQ(rightFace->color, hints->restColour);
    Input::FingerUp(0);
    Step(2);
    EXPECT_EQ(leftFace->color, hints->restColour);
    Input::FingerDown(0, {w * 0.75f, 10.0f});
    Step(2);
    EXPECT_EQ(rightFace->color, hints->litColour);
    EXPECT_EQ(leftFace->color, hints->restColour);
}

// The cards fade out once the player has hopped both ways; the tap that starts the run, and
// holds on one side only, keep them up.
TEST_F(HoldHintsTest, CardsFadeOnceThePlayerHasHoppedBothWays) {
    EventManager::DOPlayerStartEvent();
    Hold(false, 0.3);  // within the first second: no hop yet
    StepSeconds(1.0);
    Hold(false, 0.5);
    Hold(false, 0.5);
    EXPECT_FALSE(hints->leaving());
    EXPECT_FLOAT_EQ(leftGroup->alpha, 1.0f);
    Hold(true, 0.5);
    EXPECT_TRUE(hints->leaving());
    StepSeconds(hints->fadeSeconds + 0.1);
    EXPECT_FLOAT_EQ(leftGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(rightGroup->alpha, 0.0f);
}

// Without hops both ways the cards still go after a few seconds of the run, but not before
// the run has started.
TEST_F(HoldHintsTest, CardsFadeAfterAFewSecondsOfTheRunWhateverIsHeld) {
    StepSeconds(hints->showSeconds + 1.0);
    EXPECT_FALSE(hints->leaving()) << "the run has not started";
    EventManager::DOPlayerStartEvent();
    Hold(true, 1.5);
    StepSeconds(hints->showSeconds - 2.0);
    EXPECT_FALSE(hints->leaving());
    EXPECT_FLOAT_EQ(rightGroup->alpha, 1.0f);
    StepSeconds(1.0);
    EXPECT_TRUE(hints->leaving());
    EXPECT_LT(rightGroup->alpha, 1.0f);
    StepSeconds(hints->fadeSeconds);
    EXPECT_FLOAT_EQ(rightGroup->alpha, 0.0f);
}
