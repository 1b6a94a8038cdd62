#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {
// A masked view 200 wide and 300 high at the screen's centre, holding a list of 100 rows, 40
// high every 50 units from the top, that hangs from the view's top like a scroll view's
// content. What the walk keeps of such a list between frames must never change what is drawn:
// every case compares the drawn rows with the rows whose rectangles meet the mask, worked out
// one by one from their corners.
class UiLongListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = Element("view", nullptr, {200, 300});
        view->gameObject()->AddComponent<RectMask2D>();
        list = Element("list", view->transform(), {0, 5000});
        list->SetAnchorMin({0, 1});
        list->SetAnchorMax({1, 1});
        list->SetPivot({0.5f, 1});
        for (int i = 0; i < 100; ++i) rows.push_back(Row("row" + std::to_string(i), i));
    }

    RectTransform* Row(const std::string& name, int slot) {
        auto* row = Picture(name, list->transform(), {180, 40})->gameObject()->GetComponent<RectTransform>();
        row->SetAnchors({0.5f, 1});
        row->SetPivot({0.5f, 1});
        row->SetAnchoredPosition({0, -50.0f * static_cast<float>(slot)});
        return row;
    }

    void ScrollTo(float y) { list->SetAnchoredPosition({0, y}); }

    static std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const UiItem& item : CollectUiGraphics()) names.push_back(item.graphic->gameObject()->name());
        return names;
    }

    // Every active child of the list, in order, whose rectangle meets the mask.
    std::vector<std::string> Meeting() const {
        std::vector<std::string> names;
        UiRect mask = QuadBounds(view->GetWorldCorners());
        for (Transform* child : list->transform()->children()) {
            GameObject* go = child->gameObject();
            if (go->activeSelf() && Overlaps(QuadBounds(UiNodes::Resolve(*child).Corners()), mask))
                names.push_back(go->name());
        }
        return names;
    }

    RectTransform* view = nullptr;
    RectTransform* list = nullptr;
    std::vector<RectTransform*> rows;
};

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

TEST_F(UiLongListTest, EveryScrollPositionDrawsExactlyTheRowsMeetingTheMask) {
    // Whole steps, steps that put a row's edge exactly on the mask's edge, and fractions.
    for (float y : {0.0f, 10.0f, 40.0f, 50.0f, 60.0f, 123.25f, 990.0f, 1000.0f, 2500.5f, 4700.0f, 4990.0f, 6000.0f}) {
        ScrollTo(y);
        auto drawn = Drawn();
        EXPECT_EQ(drawn, Meeting()) << "scrolled to " << y;
        EXPECT_LE(drawn.size(), 9u) << "only a few rows fit in the view";
    }
    // Taps hit what is drawn: with the list 1000 up, row 20 spans 590..630 up (the view's top).
    ScrollTo(1000.0f);
    auto hits = UiRaycaster::RaycastAll(Touch({270, 610}));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front()->gameObject()->name(), "row20");
}

TEST_F(UiLongListTest, ChangesToTheRowsAfterAFrameAreDrawn) {
    // Each change follows the ones before it, seen from a scroll position drawn just before.
    struct Case {
        const char* what;
        float at;
        std::function<void()> change;
        std::string shown;
        std::string hidden;
    };
    GameObject* elsewhere = Create("elsewhere");
    const std::vector<Case> cases = {
        {"a row added in view", 0, [&] { Row("added", 2); }, "added", ""},
        {"a shown row switched off", 0, [&] { rows[1]->gameObject()->SetActive(false); }, "row2", "row1"},
        {"a far row switched off, moved and on again", 0,
         [&] {
             rows[1]->gameObject()->SetActive(true);
             rows[60]->gameObject()->SetActive(false);
             rows[60]->SetAnchoredPosition({0, -60});
             rows[60]->gameObject()->SetActive(true);
         },
         "row60", ""},
        {"a far row moved into view", 0, [&] { rows[70]->SetAnchoredPosition({0, -100}); }, "row70", ""},
        {"a row above the view grown into it", 1000, [&] { rows[10]->SetSizeDelta({180, 600}); }, "row10", ""},
        {"a far row re-anchored into view", 0, [&] { rows[90]->SetAnchors({0.5f, 1.88f}); }, "row90", ""},
        {"a far row pivoted into view", 0, [&] { rows[50]->SetPivot({0.5f, -60.0f}); }, "row50", ""},
        {"a far row scaled (flipped) into view", 0, [&] { rows[40]->transform()->SetLocalScale({1, -50, 1}); },
         "row40", ""},
        {"a shown row turned edge-on", 0, [&] { rows[3]->transform()->SetLocalEulerAngles({90, 0, 0}); }, "row4",
         ""},
        {"a shown row put first", 0, [&] { rows[4]->transform()->SetSiblingIndex(0); }, "row4", ""},
        {"a shown row moved out of the list", 0, [&] { rows[0]->transform()->SetParent(elsewhere->transform(), false); },
         "row2", "row0"},
        {"the list's width changed", 0, [&] { list->SetSizeDelta({-100, 5000}); }, "row2", ""},
        {"a row without a rectangle (placed by its transform)", 0,
         [&] { Create("loose", list->transform())->AddComponent<Image>(); }, "loose", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollTo(c.at);
        Drawn();
        c.change();
        auto drawn = Drawn();
        EXPECT_EQ(drawn, Meeting());
        if (!c.shown.empty()) {
            EXPECT_TRUE(Has(drawn, c.shown));
        }
        if (!c.hidden.empty()) {
            EXPECT_FALSE(Has(drawn, c.hidden));
        }
        // And after scrolling away and back.
        ScrollTo(2000.0f);
        EXPECT_EQ(Drawn(), Meeting());
        ScrollTo(c.at);
        EXPECT_EQ(Drawn(), drawn);
    }
    // The row put first is drawn first.
    ScrollTo(0.0f);
    EXPECT_EQ(Drawn()[0], "row4");
}

TEST_F(UiLongListTest, DestroyedRowsAndAResizedScreenAreSeen) {
    ScrollTo(0.0f);
    Drawn();
    Destroy(rows[0]->gameObject());
    Step();
    auto drawn = Drawn();
    EXPECT_EQ(drawn, Meeting());
    EXPECT_FALSE(Has(drawn, "row0"));
    // Other screen sizes place the view at other pixels; the rows drawn follow.
    for (auto [w, h] : {std::pair{270, 480}, std::pair{800, 600}, std::pair{540, 960}}) {
        Screen::SetSize(w, h);
        for (float y : {0.0f, 300.0f, 1234.5f}) {
            ScrollTo(y);
            EXPECT_EQ(Drawn(), Meeting()) << w << " x " << h << " scrolled to " << y;
        }
    }
}

TEST_F(UiLongListTest, RowsOutOfOrderAreAllFound) {
    // Every row placed at a slot far from its index, a few overlapping one another.
    for (int i = 0; i < 100; ++i) rows[static_cast<size_t>(i)]->SetAnchoredPosition({0, -50.0f * static_cast<float>((i * 37) % 100)});
    rows[99]->SetAnchoredPosition({0, -20});
    for (float y : {0.0f, 25.0f, 1200.0f, 4800.0f}) {
        ScrollTo(y);
        EXPECT_EQ(Drawn(), Meeting()) << "scrolled to " << y;
    }
}
