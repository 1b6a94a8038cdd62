#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
void ExpectCorners(const UiQuad& q, glm::vec2 lo, glm::vec2 hi) {
    EXPECT_NEAR(q[0].x, lo.x, 1e-3f);
    EXPECT_NEAR(q[0].y, lo.y, 1e-3f);
    EXPECT_NEAR(q[2].x, hi.x, 1e-3f);
    EXPECT_NEAR(q[2].y, hi.y, 1e-3f);
}
}  // namespace

TEST_F(UiFixture, CanvasScaleFollowsTheMatchedSide) {
    struct Case {
        int width, height;
        float match, scale;
    };
    canvas->referenceResolution = {1080.0f, 1920.0f};
    for (Case c : {Case{540, 960, 0.0f, 0.5f}, Case{540, 960, 1.0f, 0.5f}, Case{1080, 960, 0.0f, 1.0f},
                   Case{1080, 960, 1.0f, 0.5f}, Case{1080, 960, 0.5f, 0.70710678f}}) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
    }
}

// Expand fits the whole reference into the window: the smaller ratio wins, and the canvas is
// longer than the reference along the window's longer side.
TEST_F(UiFixture, ExpandingCanvasFitsTheReferenceIntoAnyShape) {
    struct Case {
        int width, height;
        float scale;
        glm::vec2 size;
    };
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    for (Case c : {Case{540, 960, 0.5f, {1080, 1920}}, Case{1280, 720, 0.375f, {3413.33f, 1920}},
                   Case{1080, 2400, 1.0f, {1080, 2400}}, Case{800, 600, 0.3125f, {2560, 1920}},
                   Case{2560, 1080, 0.5625f, {4551.11f, 1920}}}) {
        Screen::SetSize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
    }
}

// A limited side shrinks about the pivot's place: a stretched column stays centred in a wide
// parent, keeps the parent's size in a narrow one, and a limit of 0 is no limit.
TEST_F(UiFixture, MaximumSizeKeepsAStretchedColumnCentred) {
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    auto* column = Element("column", nullptr, {0, 0});
    column->Stretch();
    column->SetMaxSize({1200.0f, 0.0f});
    Screen::SetSize(1280, 720);
    // 1200 units at 0.375 px each: 450 px, centred in 1280.
    ExpectCorners(column->GetWorldCorners(), {415, 0}, {865, 720});
    Screen::SetSize(540, 960);
    ExpectCorners(column->GetWorldCorners(), {0, 0}, {540, 960});
    column->SetMaxSize({0.0f, 0.0f});
    Screen::SetSize(1280, 720);
    ExpectCorners(column->GetWorldCorners(), {0, 0}, {1280, 720});
}

TEST_F(UiFixture, WorldCornersUnderAnchorsPivotsAndScaling) {
    // The design size is twice the screen: half a pixel per canvas unit.
    canvas->referenceResolution = {1080.0f, 1920.0f};
    auto* centred = Element("centred", nullptr, {200, 100});
    ExpectCorners(centred->GetWorldCorners(), {220, 455}, {320, 505});

    auto* stretched = Element("stretched", nullptr, {-100, -100});
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    ExpectCorners(stretched->GetWorldCorners(), {25, 25}, {515, 935});
    EXPECT_EQ(stretched->rect().size, glm::vec2(980, 1820));

    auto* corner = Element("corner", nullptr, {100, 50}, {10, -20});
    corner->SetAnchors({0, 1});
    corner->SetPivot({0, 1});
    ExpectCorners(corner->GetWorldCorners(), {5, 925}, {55, 950});

    // A scaled, moved parent carries its child pinned to its upper-right corner.
    auto* parent = Element("parent", nullptr, {400, 400}, {100, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* child = Element("child", parent->transform(), {10, 10});
    child->SetAnchors({1, 1});
    ExpectCorners(child->GetWorldCorners(), {515, 675}, {525, 685});
}

TEST_F(UiFixture, TransformRotationTurnsAndFlipsTheRectangle) {
    auto* turned = Element("turned", nullptr, {200, 100});
    turned->transform()->SetLocalEulerAngles({0, 0, 90});
    UiQuad q = turned->GetWorldCorners();
    // A quarter turn counter-clockwise: the lower-left corner goes to the lower right.
    EXPECT_NEAR(q[0].x, 320.0f, 1e-3f);
    EXPECT_NEAR(q[0].y, 380.0f, 1e-3f);
    EXPECT_TRUE(QuadContains(q, {270, 560}));
    EXPECT_FALSE(QuadContains(q, {350, 480}));
    // Edge-on about the horizontal axis the rectangle is a line that nothing lies in.
    turned->transform()->SetLocalEulerAngles({90, 0, 0});
    EXPECT_FALSE(QuadContains(turned->GetWorldCorners(), {270, 480}));
}

TEST_F(UiFixture, AnchoredPositionIsTheTransformsLocalPosition) {
    auto* rt = Element("moved", nullptr, {100, 100}, {30, 40});
    EXPECT_EQ(rt->transform()->localPosition(), glm::vec3(30, 40, 0));
    Tweens::DOLocalMoveY(rt->transform(), 140.0f, 0.5f);
    StepSeconds(0.6);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(30, 140));
    ExpectCorners(rt->GetWorldCorners(), {250, 570}, {350, 670});
}

TEST_F(UiFixture, AnImageWithoutRectangleUsesItsSizeAndOutsideACanvasIsNotPlaced) {
    auto* image = Create("plain", canvasObject->transform())->AddComponent<Image>();
    image->size = {60, 20};
    image->transform()->SetLocalPosition({10, 0, 0});
    auto* rt = Element("under plain", image->transform(), {0, 0});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    ExpectCorners(rt->GetWorldCorners(), {250, 470}, {310, 490});
    EXPECT_TRUE(rt->underCanvas());
    auto* loose = Create("loose")->AddComponent<RectTransform>();
    EXPECT_FALSE(loose->underCanvas());
}
