/*
 * Checks vertical stacking, content-driven height and text sizing on one small list whose expected
 * coordinates can be added up by hand. The fixture builds the rows, a frame step or a forced
 * canvas update runs the layout, and the tests then read the resulting rectangles. Font metrics
 * are shared through a global, so the test that installs its own must clear them again.
 */
#include <memory>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {
// A stack of rows in a list whose height follows its content.
class UiLayoutTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        list = Element("list", nullptr, {300, 0});
        // Anchor and pivot both sit at the top edge, so a change of height moves only the bottom
        // and the row offsets can be measured from a fixed top.
        list->SetAnchors({0.5f, 1.0f});
        list->SetPivot({0.5f, 1.0f});
        group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        // Left, right, top, bottom, as the corner checks below show.
        group->padding = {10, 20, 30, 40};
        group->spacing = 5;
        fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
        first = Element("first", list->transform(), {50, 100});
        second = Element("second", list->transform(), {50, 10});
        // The preferred height wins over the rectangle's own 10, so this row counts as 60.
        second->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 60;
        Element("hidden", list->transform(), {50, 500})->gameObject()->SetActive(false);
        Element("loose", list->transform(), {50, 500})->gameObject()->AddComponent<LayoutElement>()->ignoreLayout =
            true;
    }

    RectTransform* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectTransform* first = nullptr;
    RectTransform* second = nullptr;
};

// Measures every character as 10 by 20 units at any size.
class BlockMetrics : public FontMetrics {
public:
    // Counts bytes and ignores line breaks, so it suits only single-line ASCII text: "abc" gives
    // 30 by 20.
    glm::vec2 Measure(std::string_view text, float) const override {
        return {10.0f * static_cast<float>(text.size()), 20.0f};
    }
};
}  // namespace

TEST_F(UiLayoutTest, RowsStackFromTheTopAndTheFitterSizesTheList) {
    Step();
    // 30 top + 100 + 5 + 60 + 40 bottom; hidden and ignored rows take no room.
    EXPECT_FLOAT_EQ(list->rect().size.y, 235.0f);
    // Corner 0 is bottom left, 1 top left and 2 top right, with y growing upwards.
    UiQuad top = list->GetWorldCorners();
    UiQuad a = first->GetWorldCorners();
    UiQuad b = second->GetWorldCorners();
    EXPECT_FLOAT_EQ(a[1].y, top[1].y - 30.0f);
    EXPECT_FLOAT_EQ(a[0].y, top[1].y - 130.0f);
    // 30 top padding + 100 first row + 5 spacing = 135; the second row's 60 then ends at 195.
    EXPECT_FLOAT_EQ(b[1].y, top[1].y - 135.0f);
    EXPECT_FLOAT_EQ(b[0].y, top[1].y - 195.0f);
    // Rows take the width inside the padding.
    EXPECT_FLOAT_EQ(a[0].x, top[0].x + 10.0f);
    EXPECT_FLOAT_EQ(a[2].x, top[2].x - 20.0f);
}

TEST_F(UiLayoutTest, SwitchedOffLayoutLeavesMovedElementsAlone) {
    Step();
    group->SetEnabled(false);
    fitter->SetEnabled(false);
    first->SetAnchoredPosition({0, 900});
    Element("late", list->transform(), {50, 100});
    Step();
    EXPECT_EQ(first->anchoredPosition(), glm::vec2(0, 900));
    EXPECT_FLOAT_EQ(list->rect().size.y, 235.0f);
    group->SetEnabled(true);
    fitter->SetEnabled(true);
    Canvas::ForceUpdateCanvases();
    // The late row now counts: 235 + 5 spacing + 100.
    EXPECT_FLOAT_EQ(list->rect().size.y, 340.0f);
    EXPECT_NE(first->anchoredPosition(), glm::vec2(0, 900));
}

TEST_F(UiLayoutTest, TextRowsAreSizedByTheFontMeasures) {
    Fonts::SetMetrics(std::make_shared<BlockMetrics>());
    auto* row = Element("text row", list->transform(), {0, 0});
    auto* text = row->gameObject()->AddComponent<Text>();
    text->text = "abc";
    auto* textFitter = row->gameObject()->AddComponent<ContentSizeFitter>();
    textFitter->horizontalFit = FitMode::PreferredSize;
    // Otherwise the group would set the row's width, competing with the row's own fitter.
    group->childControlWidth = false;
    Canvas::ForceUpdateCanvases();
    // Must follow the layout update, which needs the block metrics, and precede the estimate
    // below, which needs none.
    Fonts::SetMetrics(nullptr);
    EXPECT_EQ(row->rect().size, glm::vec2(30, 20));
    // 235 + 5 spacing + 20 for the text row.
    EXPECT_FLOAT_EQ(list->rect().size.y, 260.0f);
    // The estimate without a platform font: 0.55 of the size per character, 1.2 per line.
    text->fontSize = 10;
    text->text = "ab\ncde";
    // The longest line, "cde", sets the width: 3 × 0.55 × 10 = 16.5; two lines give 2 × 1.2 × 10 =
    // 24.
    EXPECT_EQ(text->preferredSize(), glm::vec2(16.5f, 24.0f));
}
