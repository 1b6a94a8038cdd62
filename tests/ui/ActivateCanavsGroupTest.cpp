#include <vector>

#include "UiScene.h"
#include "base/Utils.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {
class ActivateCanavsGroupTest : public UiScene {
protected:
    std::vector<Handle<CanvasGroup>> List(std::initializer_list<CanvasGroup*> groups) {
        return std::vector<Handle<CanvasGroup>>(groups.begin(), groups.end());
    }
    static float FlipOf(const CanvasGroup* g) {
        // The x turn of the group, 0 when flat and 90 when edge-on.
        glm::vec3 up = g->transform()->up();
        return glm::degrees(std::acos(glm::clamp(up.y, -1.0f, 1.0f)));
    }
};

// At once (time 0) the group lands on its end state: below 0.99 it is switched off, from
// 0.99 it takes input; at 0 it is turned edge-on.
TEST_F(ActivateCanavsGroupTest, ZeroTimeEndStates) {
    struct Case {
        float end;
        bool active, interactable;
        float flip;
    };
    for (const Case& c : {Case{0.5f, false, false, 0.0f}, Case{0.99f, true, true, 0.0f},
                          Case{0.0f, false, false, 90.0f}, Case{1.0f, true, true, 0.0f}}) {
        SCOPED_TRACE(c.end);
        CanvasGroup* a = Group("A");
        CanvasGroup* b = Group("B");
        base::Utils::ActivateCanavsGroup(List({a, b}), 0.0f, c.end, 0.0f);
        for (CanvasGroup* g : {a, b}) {
            EXPECT_FLOAT_EQ(g->alpha, c.end);
            EXPECT_EQ(g->gameObject()->activeSelf(), c.active);
            EXPECT_EQ(g->interactable, c.interactable);
            EXPECT_EQ(g->blocksRaycasts, c.interactable);
            EXPECT_NEAR(FlipOf(g), c.flip, 0.01f);
        }
        a->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
    }
}

// A one-second fade-in ignores taps for the whole second, turns from edge-on to flat, and takes
// input only once the fade has ended.
TEST_F(ActivateCanavsGroupTest, FadeInIgnoresTouchesUntilItsEnd) {
    CanvasGroup* group = Group("Menu");
    auto* button = group->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    group->gameObject()->SetActive(false);

    base::Utils::ActivateCanavsGroup(List({group}), 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(group->gameObject()->activeSelf());
    EXPECT_NEAR(FlipOf(group), 90.0f, 0.01f);
    Step(30);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_GT(FlipOf(group), 1.0f);
    EXPECT_LT(FlipOf(group), 89.0f);
    Tap({0.0f, 0.0f});
    StepSeconds(0.95 - 32.0 / 60.0);
    EXPECT_FALSE(group->interactable);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, 0);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_NEAR(FlipOf(group), 0.0f, 0.01f);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, 1);
}

// A fade-out switches every group of the list off when it ends, and skips absent entries.
TEST_F(ActivateCanavsGroupTest, FadeOutSwitchesTheGroupsOffAtItsEnd) {
    CanvasGroup* a = Group("A");
    CanvasGroup* b = Group("B", {0.0f, 200.0f});
    std::vector<Handle<CanvasGroup>> list{a, nullptr, b};
    base::Utils::ActivateCanavsGroup(list, 1.0f, 0.0f, 1.0f);
    StepSeconds(0.9);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->interactable);
    StepSeconds(0.2);
    for (CanvasGroup* g : {a, b}) {
        EXPECT_FALSE(g->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(g->alpha, 0.0f);
        EXPECT_NEAR(FlipOf(g), 90.0f, 0.01f);
    }
}
}  // namespace
