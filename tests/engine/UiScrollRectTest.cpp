/*
 * Checks how far a list moves inside its view under wheel, keys and drags, and that it stops at
 * both ends. Each step queues input, runs a frame and reads the list's anchored y, which is 0 at
 * the top and grows as the list scrolls down. With 1000 units of list in a view of 200, the range
 * is 0 to 800.
 */
#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {
// A 300 × 200 view at the screen's centre over a 1000-unit list.
class UiScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = Element("view", nullptr, {300, 200});
        list = Element("list", view->transform(), {0, 1000});
        // Anchored along the view's top edge with its pivot at its own top, the list takes the
        // view's width and has y = 0 when its start is showing.
        list->SetAnchorMin({0, 1});
        list->SetAnchorMax({1, 1});
        list->SetPivot({0.5f, 1.0f});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = list;
    }

    RectTransform* view = nullptr;
    RectTransform* list = nullptr;
    ScrollRect* scroll = nullptr;
};
}  // namespace

TEST_F(UiScrollRectTest, WheelAndKeysStopAtTheEnds) {
    struct Case {
        float wheel;
        NavKey key;
        bool pressKey;
        float y;
    };
    // From the top: down 3 steps, a page, far past the end, back up once, home, end.
    for (Case c : {Case{-3, NavKey::Up, false, 180}, Case{0, NavKey::PageDown, true, 380},
                   Case{-100, NavKey::Up, false, 800}, Case{0, NavKey::Up, true, 740}, Case{0, NavKey::Home, true, 0},
                   Case{0, NavKey::End, true, 800}, Case{50, NavKey::Up, false, 0}}) {
        PointerInput::Wheel(c.wheel);
        if (c.pressKey) PointerInput::KeyDown(c.key);
        Step();
        EXPECT_FLOAT_EQ(list->anchoredPosition().y, c.y) << "wheel " << c.wheel << " key " << static_cast<int>(c.key);
    }
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(UiScrollRectTest, DragMovesOnlyWhenItStartsInTheView) {
    Input::FingerDown(0, Touch({270, 480}));
    Step();
    Input::FingerMove(0, Touch({270, 600}));
    Step();
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, 120.0f);
    // From 480 down to 100 would put the list at -380, so it is held at 0.
    Input::FingerMove(0, Touch({270, 100}));
    Step();
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, 0.0f);
    Input::FingerUp(0);
    Step(2);
    // A drag from outside the view leaves the list where it is.
    Input::FingerDown(0, Touch({30, 30}));
    Step();
    Input::FingerMove(0, Touch({30, 300}));
    Step();
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, 0.0f);
}

TEST_F(UiScrollRectTest, TheWheelScrollsOnlyOverTheViewAndAShortListStays) {
    PointerInput::MouseMove(Touch({30, 30}));
    PointerInput::Wheel(-2);
    Step();
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, 0.0f);
    PointerInput::MouseMove(Touch({270, 480}));
    PointerInput::Wheel(-2);
    Step();
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, 120.0f);
    // The normalized position runs from 1 at the top to 0 at the end: 1 - 120 / 800 = 0.85.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f - 120.0f / 800.0f);
    // At 150 units the list is shorter than the view, so it returns to 0 whatever the wheel asks.
    list->SetSizeDelta({list->sizeDelta().x, 150});
    PointerInput::Wheel(-2);
    Step();
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, 0.0f);
}
