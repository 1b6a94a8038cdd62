#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {
// A 200 × 200 masked view at the screen's centre (170..370 across, 380..580 up) with three
// 100-unit rows: one inside, one across the top edge and one far below, each with a marker; a
// marker wholly outside the mask is left out even when its row shows.
class UiMaskTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = Element("view", nullptr, {200, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        inside = Row("inside", {0, 0});
        across = Row("across", {0, 120});
        below = Row("below", {0, -400});
    }

    Image* Row(const std::string& name, glm::vec2 at) {
        Image* row = Picture(name, view->transform(), {100, 100}, at);
        // In the lower part of the row, so the row across the top edge shows it.
        Picture(name + "-marker", row->transform(), {20, 20}, {0, -30});
        return row;
    }

    static std::vector<std::string> Collected() {
        std::vector<std::string> names;
        for (const UiItem& item : CollectUiGraphics()) names.push_back(item.graphic->gameObject()->name());
        return names;
    }

    RectTransform* view = nullptr;
    Image* inside = nullptr;
    Image* across = nullptr;
    Image* below = nullptr;
};
}  // namespace

TEST_F(UiMaskTest, RowsWhollyOutsideAreLeftOutWithTheirContent) {
    EXPECT_EQ(Collected(), (std::vector<std::string>{"inside", "inside-marker", "across", "across-marker"}));
    across->transform()->GetChild(0)->SetLocalPosition({0, 40, 0});
    EXPECT_EQ(Collected(), (std::vector<std::string>{"inside", "inside-marker", "across"}));
    across->transform()->GetChild(0)->SetLocalPosition({0, -30, 0});
    // Scrolled into view, the far row comes back.
    below->transform()->SetLocalPosition({0, -60, 0});
    EXPECT_EQ(Collected().size(), 6u);
    // Without the mask nothing is left out.
    view->gameObject()->GetComponent<RectMask2D>()->SetEnabled(false);
    below->transform()->SetLocalPosition({0, -400, 0});
    EXPECT_EQ(Collected().size(), 6u);
}

TEST_F(UiMaskTest, DrawsAreClippedAndHitsOutsideTheMaskMiss) {
    auto draws = UiMeshes::Collect();
    ASSERT_FALSE(draws.empty());
    for (const UiDraw& d : draws) {
        EXPECT_TRUE(d.clipped);
        EXPECT_EQ(d.clip.min, glm::vec2(170, 380));
        EXPECT_EQ(d.clip.size, glm::vec2(200, 200));
    }
    // The row across the edge spans 550..650 up: hit inside the mask, missed above it.
    auto hit = [](float up) {
        auto hits = UiRaycaster::RaycastAll(Touch({270, up}));
        return std::find_if(hits.begin(), hits.end(), [](Graphic* g) { return g->gameObject()->name() == "across"; }) !=
               hits.end();
    };
    EXPECT_TRUE(hit(560));
    EXPECT_FALSE(hit(620));
}

TEST_F(UiMaskTest, ADragInsideAScrollViewDoesNotClickButAStillFingerDoes) {
    auto* content = Element("content", view->transform(), {200, 600});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    int clicks = 0;
    Image* entry = Picture("entry", content->transform(), {200, 100});
    entry->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Outside the view, a button keeps clicking however the finger wanders over it.
    int outsideClicks = 0;
    Picture("outside", nullptr, {150, 150}, {0, 350})
        ->gameObject()
        ->AddComponent<Button>()
        ->onClick.AddListener([&] { ++outsideClicks; });
    auto press = [&](glm::vec2 at, float travel) {
        Input::FingerDown(0, Touch(at));
        Step();
        Input::FingerMove(0, Touch(at + glm::vec2(0, travel)));
        Step();
        Input::FingerMove(0, Touch(at));
        Step();
        Input::FingerUp(0);
        Step(2);
    };
    glm::vec2 entryAt(270, 480);
    press(entryAt, 4.0f);
    EXPECT_EQ(clicks, 1);
    press(entryAt, 40.0f);
    EXPECT_EQ(clicks, 1);
    press({270, 830}, 40.0f);
    EXPECT_EQ(outsideClicks, 1);
}
