#include "UiFixture.h"
#include "engine/input/Screen.h"
#include "engine/ui/ShrinkToFit.h"

using namespace engine;

// A card taller than the room shrinks evenly to fit above a bottom strip, grows back (never
// past its own size) when the room grows, and follows a resize at the next frame.
TEST_F(UiFixture, ShrinkToFitScalesACardIntoItsRoomAndBack) {
    auto* card = Element("card", nullptr, {400, 400});
    auto* fit = card->gameObject()->AddComponent<ShrinkToFit>();
    fit->margin = {10, 10};
    fit->bottomMargin = 50;
    Step(1);
    // 540 × 960 units on the portrait screen: room enough, and centred.
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(card->anchoredPosition().y, 0.0f);
    // Matched by width, a 1280 × 720 screen leaves 303.75 units of height: 233.75 are free.
    Screen::SetSize(1280, 720);
    Step(1);
    EXPECT_NEAR(card->transform()->localScale().x, 233.75f / 400.0f, 1e-4f);
    EXPECT_NEAR(card->transform()->localScale().y, 233.75f / 400.0f, 1e-4f);
    // Centred in the room above the strip.
    EXPECT_FLOAT_EQ(card->anchoredPosition().y, 25.0f);
    UiQuad q = card->GetWorldCorners();
    EXPECT_GE(q[0].y, 50.0f * canvas->scaleFactor() - 0.5f);
    EXPECT_LE(q[1].y, 720.0f);
    Screen::SetSize(540, 960);
    Step(1);
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1.0f);
}
