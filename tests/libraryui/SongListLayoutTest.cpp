#include "TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "libraryui/SongListLayout.h"

using namespace engine;

// Rows stack from the top at the list's inner width; the list grows to hold them, and a row
// added later is placed at the next frame.
TEST_F(TestWorld, SongListLayoutStacksRowsAndSizesTheList) {
    auto* canvas = Create("Canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    auto* list = Create("List", canvas->transform())->AddComponent<RectTransform>();
    list->SetAnchorMin({0.0f, 1.0f});
    list->SetAnchorMax({1.0f, 1.0f});
    list->SetPivot({0.5f, 1.0f});
    list->SetSizeDelta({0.0f, 0.0f});
    auto* layout = list->gameObject()->AddComponent<libraryui::SongListLayout>();
    layout->padding = {10, 20, 5, 7};
    layout->spacing = 4;
    layout->rowHeight = 50;
    auto row = [&] { return Create("Row", list->transform())->AddComponent<RectTransform>(); };
    RectTransform* first = row();
    RectTransform* second = row();
    Create("Hidden", list->transform())->AddComponent<RectTransform>()->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(first->rect().size, glm::vec2(510, 50));
    // Corners in pixels: the canvas is the screen, the list hangs from its top (y 960).
    EXPECT_EQ(first->GetWorldCorners()[1], glm::vec2(10, 955));
    EXPECT_EQ(second->GetWorldCorners()[1], glm::vec2(10, 901));
    EXPECT_EQ(list->rect().size.y, 5 + 50 + 4 + 50 + 7);
    RectTransform* third = row();
    Step();
    EXPECT_EQ(third->GetWorldCorners()[1], glm::vec2(10, 847));
    EXPECT_EQ(list->rect().size.y, 5 + 3 * 50 + 2 * 4 + 7);
}

// Rows given by the list's owner are placed in their order, switched on or not; the other
// children stay where they are, and a row moved out of the list is skipped.
TEST_F(TestWorld, SongListLayoutPlacesTheRowsItIsGivenInTheirOrder) {
    auto* canvas = Create("Canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    auto* list = Create("List", canvas->transform())->AddComponent<RectTransform>();
    list->SetAnchorMin({0.0f, 1.0f});
    list->SetAnchorMax({1.0f, 1.0f});
    list->SetPivot({0.5f, 1.0f});
    auto* layout = list->gameObject()->AddComponent<libraryui::SongListLayout>();
    layout->rowHeight = 50;
    auto row = [&] { return Create("Row", list->transform())->AddComponent<RectTransform>(); };
    RectTransform* a = row();
    RectTransform* b = row();
    RectTransform* c = row();
    RectTransform* away = row();
    c->gameObject()->SetActive(false);
    c->SetAnchoredPosition({-1000.0f, 0.0f});
    away->transform()->SetParent(nullptr, false);
    layout->SetRows({c->transform(), away->transform(), a->transform()});
    Step();
    EXPECT_EQ(c->GetWorldCorners()[1].y, 960.0f) << "placed first although switched off";
    EXPECT_EQ(a->GetWorldCorners()[1].y, 910.0f) << "the row moved away takes no place";
    EXPECT_EQ(list->rect().size.y, 100.0f);
    EXPECT_EQ(b->anchoredPosition(), glm::vec2(0.0f)) << "not given: left where it was";
}
