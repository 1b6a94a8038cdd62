#include <cmath>

#include "AdsFixture.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/input/Screen.h"
#include "engine/AdsSdk.h"
#include "engine/platform/desktop/HouseBanner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {
// The shown banner's panel.
RectTransform* Panel(int id) {
    GameObject* banner = World::Get().FindObject("AdBanner" + std::to_string(id));
    if (!banner) return nullptr;
    Transform* panel = banner->transform()->children().at(0);
    return panel->gameObject()->GetComponent<RectTransform>();
}
}  // namespace

// The 320 × 50 banner scales like the game's UI: it spans the width of a portrait screen of the
// design's shape, is as wide as the reference column on any other (a landscape window too),
// keeps the same height in the UI's units on every screen, and sits at the bottom centre.
TEST_F(AdsFixture, TheHouseBannerSitsAtTheBottomCentreScaledLikeTheUi) {
    struct Case {
        int width, height;
        glm::vec2 size;
    };
    for (Case c : {Case{540, 960, {540.0f, 84.375f}}, Case{1080, 1920, {1080.0f, 168.75f}},
                   Case{360, 800, {360.0f, 56.25f}}, Case{1280, 1024, {576.0f, 90.0f}},
                   Case{1280, 720, {405.0f, 63.28f}}, Case{2560, 1080, {607.5f, 94.92f}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        // A fresh backend per screen, so the shared flag starts over too.
        AdsManagerProbe::Reset();
        InstallSdk();
        ASSERT_TRUE(Scenes::LoadImmediately("Library"));
        Step(2);
        RectTransform* panel = Panel(1);
        ASSERT_NE(panel, nullptr);
        UiQuad q = panel->GetWorldCorners();
        EXPECT_NEAR(q[0].y, 0.0f, 0.01f);
        EXPECT_NEAR(q[2].x - q[0].x, c.size.x, 0.05f);
        EXPECT_NEAR(q[2].y - q[0].y, c.size.y, 0.05f);
        EXPECT_NEAR((q[0].x + q[2].x) * 0.5f, c.width * 0.5f, 0.01f);

        // In the units of a UI canvas (its 1080 × 1920 reference fitted into the window) it is
        // always 168.75 high.
        auto* hud = Create("Hud")->AddComponent<Canvas>();
        hud->scaleMode = Canvas::ScaleMode::Expand;
        EXPECT_NEAR((q[2].y - q[0].y) / hud->scaleFactor(), 168.75f, 0.01f);
    }
}

// Drawn last, over every canvas of the game, and catching the fingers that land on it.
TEST_F(AdsFixture, TheHouseBannerDrawsOnTopOfTheGamesCanvases) {
    InstallSdk();
    ASSERT_TRUE(Scenes::LoadImmediately("Library"));
    auto* hud = Create("Hud")->AddComponent<Canvas>();
    hud->sortingOrder = 100;
    auto* cover = Create("Cover", hud->transform())->AddComponent<Image>();
    cover->size = {5000.0f, 5000.0f};
    Step(2);
    std::vector<UiDraw> draws = UiMeshes::Collect();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_TRUE(draws.back().isText);
    EXPECT_EQ(draws.back().text, desktop::HouseBanner::kMessage);
    EXPECT_TRUE(Panel(1)->gameObject()->GetComponent<Image>()->raycastTarget);
}
