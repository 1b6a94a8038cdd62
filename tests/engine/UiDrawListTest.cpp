#include <cmath>

#include "UiFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFocus.h"

using namespace engine;

namespace {
float Area(const std::vector<UiVertex>& v) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a = v[i + 1].position - v[i].position;
        glm::vec2 b = v[i + 2].position - v[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

bool Covers(const std::vector<UiVertex>& v, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        UiQuad tri{v[i].position, v[i + 1].position, v[i + 2].position, v[i + 2].position};
        auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        float s1 = side(tri[0], tri[1], p), s2 = side(tri[1], tri[2], p), s3 = side(tri[2], tri[0], p);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}
}  // namespace

TEST_F(UiFixture, FilledImagesCoverTheirShareOfTheRectangle) {
    // A 200 × 100 image centred at (270, 480): x 170..370, y 430..530.
    auto* image = Picture("meter", nullptr, {200, 100});
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        bool clockwise;
        float fill;
        // The sweep goes by angle, so on a wide rectangle area follows the edge it crosses.
        float area;
        glm::vec2 inside, outside;
    };
    for (Case c : {Case{FillMethod::Horizontal, true, 0.25f, 5000, {190, 480}, {240, 480}},
                   Case{FillMethod::Vertical, true, 0.25f, 5000, {270, 440}, {270, 470}},
                   Case{FillMethod::Radial360, true, 0.25f, 5000, {360, 520}, {360, 440}},
                   Case{FillMethod::Radial360, true, 0.5f, 10000, {360, 440}, {180, 480}},
                   Case{FillMethod::Radial360, false, 0.5f, 10000, {180, 480}, {360, 480}},
                   Case{FillMethod::Radial360,
                        true,
                        0.9f,
                        20000 - 1250 * std::tan(0.2f * 3.14159265f),
                        {180, 440},
                        {265, 525}}}) {
        image->fillMethod = c.method;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.fill);
        std::vector<UiVertex> v;
        UiMeshes::AppendImage(*image, UiNodes::Resolve(*image->transform()), image->color, v);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " fill " + std::to_string(c.fill));
        EXPECT_NEAR(Area(v), c.area, 1.0f);
        EXPECT_TRUE(Covers(v, c.inside));
        EXPECT_FALSE(Covers(v, c.outside));
    }
    image->SetFillAmount(0.0f);
    std::vector<UiVertex> none;
    UiMeshes::AppendImage(*image, UiNodes::Resolve(*image->transform()), image->color, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(UiFixture, TheDrawListKeepsOrderJoinsNeighboursAndFadesByGroup) {
    auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    Picture("a", nullptr, {10, 10});
    auto* group = Element("group", nullptr, {10, 10});
    group->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Picture("b", group->transform(), {10, 10})->color = {1, 0, 0, 0.8f};
    auto* raw = Element("raw", nullptr, {10, 10})->gameObject()->AddComponent<RawImage>();
    raw->texture = texture;
    raw->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};
    auto* text = Element("text", nullptr, {10, 10})->gameObject()->AddComponent<Text>();
    text->text = "12";
    text->fontSize = 20;
    Picture("hidden", nullptr, {10, 10})->color.a = 0.0f;
    canvas->referenceResolution = {1080.0f, 1920.0f};

    auto draws = UiMeshes::Collect();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].vertices.size(), 12u);
    EXPECT_FLOAT_EQ(draws[0].vertices[6].color.a, 0.4f);
    EXPECT_EQ(draws[1].texture, texture.get());
    EXPECT_FLOAT_EQ(draws[1].vertices[0].uv.x, 0.5f);
    EXPECT_TRUE(draws[2].isText);
    EXPECT_EQ(draws[2].text, "12");
    EXPECT_FLOAT_EQ(draws[2].pixelSize, 10.0f);
}

// A camera canvas's draws carry its plane (never joined with an overlay's, even with the same
// texture), and the backend takes them out in order for drawing among the scene.
TEST_F(UiFixture, CameraCanvasDrawsCarryTheirPlaneAndAreTakenOutForTheScene) {
    canvas->sortingOrder = 1;
    Picture("front", nullptr, {10, 10});
    auto* behindObject = Create("Behind");
    auto* behind = behindObject->AddComponent<Canvas>();
    behind->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    behind->planeDistance = 80.0f;
    for (const char* name : {"glow1", "glow2"})
        Create(name, behindObject->transform())->AddComponent<Image>()->size = {20, 20};
    auto* label = Create("label", behindObject->transform())->AddComponent<Text>();
    label->text = "far";
    auto* near = Create("Near")->AddComponent<Canvas>();
    near->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    near->planeDistance = -5.0f;
    near->sortingOrder = 2;
    Create("n", near->transform())->AddComponent<Image>();

    auto draws = UiMeshes::Collect();
    // Sorting order: the camera canvas (0), the overlay (1), the misplaced near one (2).
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_FLOAT_EQ(draws[0].planeDistance, 80.0f);
    EXPECT_EQ(draws[0].vertices.size(), 12u) << "the two glows join into one draw";
    EXPECT_TRUE(draws[1].isText);
    EXPECT_FLOAT_EQ(draws[1].planeDistance, 80.0f);
    EXPECT_FLOAT_EQ(draws[2].planeDistance, 0.0f);
    // A plane at or behind the camera is kept just in front of it rather than lost.
    EXPECT_GT(draws[3].planeDistance, 0.0f);
    EXPECT_LT(draws[3].planeDistance, 0.01f);

    auto scene = UiMeshes::TakeSceneDraws(draws);
    ASSERT_EQ(scene.size(), 3u);
    EXPECT_EQ(scene[0].vertices.size(), 12u);
    EXPECT_TRUE(scene[1].isText);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), 6u);
    EXPECT_FLOAT_EQ(draws[0].planeDistance, 0.0f);
}

TEST_F(UiFixture, ATooLongLineEndsInAnEllipsisWhileTheTextStaysWhole) {
    auto* rt = Element("label", nullptr, {100, 30});
    auto* label = rt->gameObject()->AddComponent<Text>();
    // The layout estimate: 11 units per character at size 20, so eight characters and the mark fit.
    label->fontSize = 20;
    label->text = "abcdefghijklmnop";
    auto drawn = [] {
        for (const UiDraw& d : UiMeshes::Collect())
            if (d.isText) return d.text;
        return std::string();
    };
    EXPECT_EQ(drawn(), "abcdefghijklmnop");
    label->ellipsis = true;
    EXPECT_EQ(drawn(), "abcdefgh\u2026");
    EXPECT_EQ(label->text, "abcdefghijklmnop");
    // A cut never splits a character, and drops the spaces before the mark.
    label->text = "abc d\u00e9f\u00e9\u00e9\u00e9\u00e9\u00e9";
    EXPECT_EQ(drawn(), "abc d\u00e9f\u00e9\u2026");
    label->text = "abcdefg  hijkl";
    EXPECT_EQ(drawn(), "abcdefg\u2026");
    label->text = "short";
    EXPECT_EQ(drawn(), "short");
}

// While a pad is in use the focused button gets a frame: four bars just outside its rectangle,
// drawn last, following the focus; without a pad nothing extra is drawn.
TEST_F(UiFixture, TheFocusedButtonIsFramedOnlyWhileFocusIsShown) {
    // Screen centre is (270, 480); a 100 × 60 button there and one 200 px lower.
    Picture("First", nullptr, {100, 60}, {0, 0})->gameObject()->AddComponent<Button>();
    Picture("Second", nullptr, {100, 60}, {0, -200})->gameObject()->AddComponent<Button>();
    Step();
    const std::size_t plain = UiMeshes::Collect().size();

    auto frameBounds = [&](glm::vec2& lo, glm::vec2& hi) {
        auto draws = UiMeshes::Collect();
        if (draws.size() != plain + 1) return false;
        const UiDraw& frame = draws.back();
        EXPECT_EQ(frame.texture, nullptr);
        EXPECT_EQ(frame.vertices.size(), 24u);
        lo = glm::vec2(1e9f);
        hi = glm::vec2(-1e9f);
        for (const UiVertex& v : frame.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return true;
    };
    glm::vec2 lo, hi;
    EXPECT_FALSE(frameBounds(lo, hi));

    UiFocus::SetShown(true);
    ASSERT_NE(UiFocus::focused(), nullptr);
    EXPECT_EQ(UiFocus::focused()->name(), "First");
    const float out = 2.0f * UiMeshes::kFocusFrameThickness;
    ASSERT_TRUE(frameBounds(lo, hi));
    EXPECT_EQ(lo, glm::vec2(220.0f - out, 450.0f - out));
    EXPECT_EQ(hi, glm::vec2(320.0f + out, 510.0f + out));
    // No bar covers the button itself: every vertex lies at or beyond the gap around it.
    const auto shown = UiMeshes::Collect();
    for (const UiVertex& v : shown.back().vertices) {
        const bool outside = v.position.x <= 220.0f - 3.0f || v.position.x >= 320.0f + 3.0f ||
                             v.position.y <= 450.0f - 3.0f || v.position.y >= 510.0f + 3.0f;
        EXPECT_TRUE(outside) << v.position.x << ", " << v.position.y;
    }

    ASSERT_TRUE(UiFocus::Move(1));
    ASSERT_TRUE(frameBounds(lo, hi));
    EXPECT_EQ(lo, glm::vec2(220.0f - out, 250.0f - out));

    UiFocus::SetShown(false);
    EXPECT_FALSE(frameBounds(lo, hi));
}

// A focused button inside a masked list is framed within the list's clip, like its own picture.
TEST_F(UiFixture, TheFocusFrameIsClippedAsTheFocusedButtonIs) {
    auto* view = Element("View", nullptr, {300, 100}, {0, 0});
    view->gameObject()->AddComponent<RectMask2D>();
    Picture("Entry", view->transform(), {100, 60}, {0, 40})->gameObject()->AddComponent<Button>();
    Step();
    UiFocus::SetShown(true);
    auto draws = UiMeshes::Collect();
    ASSERT_GE(draws.size(), 2u);
    const UiDraw& picture = draws[draws.size() - 2];
    const UiDraw& frame = draws.back();
    ASSERT_TRUE(picture.clipped);
    EXPECT_TRUE(frame.clipped);
    EXPECT_EQ(frame.clip.min, picture.clip.min);
    EXPECT_EQ(frame.clip.size, picture.clip.size);
}
