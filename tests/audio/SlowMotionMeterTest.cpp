/*
 * Checks how the combo meter lays out its images, turns fill into a count, a colour and a scale,
 * and fills and drains over time. Tests with preset fills write them straight into the images and
 * then read the meter or the recorded bus events. The timing tests raise a point on the bus and
 * step frame by frame, because the fill moves on over many updates. Table-driven tests that clear
 * the world build a new meter for each case.
 */
#include <string>
#include <vector>

#include "SlowMotionFixture.h"
#include "engine/Transform.h"

using namespace engine;

// Child order and fill order run opposite ways: child 0 is the largest (200) with red 1 and sits
// at images[9], while child 9 is the smallest (200 - 180 = 20) with red 0 and sits at images[0],
// the first to fill.
TEST_F(SlowMotionTest, SetUpSizesAndColoursInChildOrderAndFillsTheLastChildFirst) {
    MakeMeter();
    ASSERT_EQ(meter->images.size(), 10u);
    Transform* root = meter->transform();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("child " + std::to_string(k));
        auto* image = root->GetChild(k)->gameObject()->GetComponent<Image>();
        float side = 200.0f - 20.0f * static_cast<float>(k);
        EXPECT_NEAR(image->size.x, side, 1e-3f);
        EXPECT_NEAR(image->size.y, side, 1e-3f);
        EXPECT_NEAR(image->color.r, static_cast<float>(9 - k) / 9.0f, 1e-6f);
        EXPECT_EQ(glm::vec3(image->color.g, image->color.b, image->color.a), glm::vec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(image->fillAmount(), 0.0f);
        EXPECT_EQ(meter->images[static_cast<size_t>(9 - k)].get(), image);
    }
    // Set-up alone raises one colour, white, before any step; later tests count it or clear it.
    ASSERT_EQ(events.colors.size(), 1u);
    EXPECT_EQ(events.colors[0], glm::vec4(1.0f));
}

// Any fill above 0 counts as a whole image, so 0.001 gives 1. Counting ends at the first 0: {1, 0,
// 1, 1} gives 1 although two more images are full.
TEST_F(SlowMotionTest, ComboCountStopsAtTheFirstEmptyImage) {
    MakeMeter();
    struct Case {
        std::vector<float> fills;
        int count;
    } cases[] = {
        {{}, 0},           {{0.001f}, 1}, {{1, 1, 0.5f}, 3},
        {{1, 0, 1, 1}, 1}, {{0, 1}, 0},   {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0.2f}, 10},
    };
    for (const Case& c : cases) {
        // SetFills writes only as many images as it is given, so without this reset the fills of
        // the previous case would stay in the later images.
        SetFills(std::vector<float>(10, 0.0f));
        SetFills(c.fills);
        EXPECT_EQ(meter->comboCount(), c.count) << "with " << c.fills.size() << " fills set";
    }
}

// With total fill T, the expected green and blue are 1 - (T / 10)^2 and the scale bonus is 0.8 *
// (T / 10)^2. For T = 2.5 the square is 0.0625, which gives 0.9375 and 0.05.
TEST_F(SlowMotionTest, PointColourAndScaleFollowTheSquareOfTheTotalFill) {
    struct Case {
        int images;
        std::vector<float> fills;
        glm::vec4 color;
        float bonus;
    } cases[] = {
        {10, {1, 1, 1, 1, 1}, {1.0f, 0.75f, 0.75f, 1.0f}, 0.2f},
        {10, {1, 1, 0.5f}, {1.0f, 0.9375f, 0.9375f, 1.0f}, 0.05f},
        {10, std::vector<float>(10, 1.0f), {1.0f, 0.0f, 0.0f, 1.0f}, 0.8f},
        // The divisor stays 10 with more images, so the colour goes below 0.
        {12, std::vector<float>(12, 1.0f), {1.0f, -0.44f, -0.44f, 1.0f}, 1.152f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << " images, bonus " << c.bonus);
        World::Get().Clear();
        // Cleared before MakeMeter, since set-up raises white again; that is why the colour under
        // test is entry 1 and two entries are expected.
        events.colors.clear();
        events.scales.clear();
        MakeMeter(c.images);
        SetFills(c.fills);
        Step(2);
        ASSERT_EQ(events.colors.size(), 2u);
        for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(events.colors[1][ch], c.color[ch], 1e-5f);
        ASSERT_EQ(events.scales.size(), 1u);
        EXPECT_NEAR(events.scales[0], c.bonus, 1e-5f);
        EXPECT_NEAR(meter->pointScaleAdd, c.bonus, 1e-5f);
        // Unchanged values are not raised again at the next updates.
        Step(20);
        EXPECT_EQ(events.colors.size(), 2u);
        EXPECT_EQ(events.scales.size(), 1u);
    }
}

// The interval follows scaled time: 0.1 s of game time at scale 0.5 is 0.2 s of real time, or 12
// frames. Nothing may arrive after 10 frames, and exactly one colour after 14, well before a
// second one is due at about 24.
TEST_F(SlowMotionTest, ColourUpdatesEveryTenthOfASecondOfGameTime) {
    MakeMeter();
    SetTimeScale(0.5f);
    Step(1);
    events.colors.clear();
    SetFills({1, 1, 1, 1, 1});
    // At half speed a tenth of game time takes twelve frames of real time.
    Step(10);
    EXPECT_TRUE(events.colors.empty());
    Step(4);
    EXPECT_EQ(events.colors.size(), 1u);
}

// Only a scale of exactly 1 feeds the meter. The 5.0 case shows that faster time is refused as
// well, so the condition is not a lower bound.
TEST_F(SlowMotionTest, PointsFeedTheMeterOnlyAtNormalSpeed) {
    struct Case {
        float timeScale;
        bool feeds;
    } cases[] = {{5.0f, false}, {0.5f, false}, {0.99f, false}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
        World::Get().Clear();
        MakeMeter();
        Step(1);
        SetTimeScale(c.timeScale);
        events.comboCounts.clear();
        CollectPoint();
        // Thirty frames are 0.5 s at scale 1: the image has filled after 0.2 s but needs another
        // second to drain, so its fill is still above 0 when checked.
        Step(30);
        EXPECT_EQ(Fill(0) > 0.0f, c.feeds);
        EXPECT_EQ(events.comboCounts.empty(), !c.feeds);
    }
}

// On an empty meter image 0 gets its first fill inside the raise, so the count is already 1 on
// return. With three full images the point first spends a frame on each, so the count is still 3.
TEST_F(SlowMotionTest, ComboCountOnReturnIncludesThePointOnlyOnAnEmptyMeter) {
    MakeMeter();
    Step(1);
    CollectPoint();
    EXPECT_EQ(meter->comboCount(), 1);
    SetFills({1, 1, 1, 0});
    CollectPoint();
    EXPECT_EQ(meter->comboCount(), 3);
}

namespace {
enum class Mark { Rises, Full, Empty };

// When an image is expected to rise above its starting fill, to become full or to become empty,
// in seconds of game time after the point.
struct Expectation {
    int image;
    Mark mark;
    double seconds;
};

struct FillCase {
    const char* name;
    std::vector<float> fills;
    std::vector<Expectation> expected;
};
}  // namespace

// Each case records the first moment an image rises, fills up or empties and compares it with
// times built from the fill rate (0.2 s for a whole image), the drain rate (1 s) and one frame for
// each image passed over. For three full images, image 3 is full at about 0.23 s and image 0 is
// empty at about 4.4 s, inside the 6 s watched.
TEST_F(SlowMotionTest, FillsThePointsImageAndDrainsFromTheLastOne) {
    const FillCase cases[] = {
        {"empty meter",
         {},
         {{0, Mark::Rises, 0.0}, {0, Mark::Full, 0.2 - kFrame}, {0, Mark::Empty, 0.2 + 9 * kFrame + 1.0}}},
        // Three full images take a frame each, image 3 fills in 0.2 s, six empty images take a
        // frame each, then images 3 to 0 drain in a second each.
        {"three full images",
         {1, 1, 1},
         {{3, Mark::Rises, 3 * kFrame},
          {3, Mark::Full, 2 * kFrame + 0.2},
          {3, Mark::Empty, 2 * kFrame + 0.2 + 7 * kFrame + 1.0},
          {2, Mark::Empty, 2 * kFrame + 0.2 + 8 * kFrame + 2.0},
          {1, Mark::Empty, 2 * kFrame + 0.2 + 9 * kFrame + 3.0},
          {0, Mark::Empty, 2 * kFrame + 0.2 + 10 * kFrame + 4.0}}},
        // A half-drained image refills in 0.1 s, then the next one fills in 0.2 s.
        {"image 2 half drained",
         {1, 1, 0.5f},
         {{2, Mark::Rises, 2 * kFrame},
          {2, Mark::Full, kFrame + 0.1},
          {3, Mark::Rises, kFrame + 0.1 + 2 * kFrame},
          {3, Mark::Full, kFrame + 0.1 + 2 * kFrame + 0.2 - kFrame}}},
        // However little fill a drained image has left, it refills and the next image fills.
        {"image 1 mostly drained",
         {1, 0.2f},
         {{1, Mark::Rises, kFrame},
          {1, Mark::Full, 0.16},
          {2, Mark::Rises, 0.16 + 2 * kFrame},
          {2, Mark::Full, 0.16 + 2 * kFrame + 0.2 - kFrame}}},
    };
    // Two and a half frames, about 0.042 s, absorb the rounding of each stage to whole frames.
    constexpr double kTolerance = 2.5 * kFrame;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Clear();
        MakeMeter();
        SetFills(c.fills);
        Step(1);
        std::vector<float> start(10), previous(10);
        for (int i = 0; i < 10; ++i) start[i] = Fill(i);
        const double t0 = Time::timeExact();
        // A value of -1 means not seen yet; the checks for < 0 keep the first moment and ignore
        // later ones.
        std::vector<double> rises(10, -1.0), full(10, -1.0), empty(10, -1.0);
        auto observe = [&] {
            double t = Time::timeExact() - t0;
            for (int i = 0; i < 10; ++i) {
                float f = Fill(i);
                if (rises[i] < 0 && f > start[i]) rises[i] = t;
                // The comparison is exact, so a fill has to land on 1.0 itself. Images that start
                // full are left out, or they would count as filled at time 0.
                if (full[i] < 0 && f == 1.0f && start[i] < 1.0f) full[i] = t;
                if (empty[i] < 0 && f == 0.0f && (start[i] > 0.0f || rises[i] >= 0)) empty[i] = t;
            }
        };
        CollectPoint();
        // Observed before the first step as well, because an empty meter gives image 0 its first
        // fill inside the raise.
        observe();
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Step(1);
            observe();
        }
        for (const Expectation& e : c.expected) {
            const auto& seen = e.mark == Mark::Rises ? rises : e.mark == Mark::Full ? full : empty;
            const char* what = e.mark == Mark::Rises ? "rises" : e.mark == Mark::Full ? "full" : "empty";
            ASSERT_GE(seen[e.image], 0.0) << "image " << e.image << " never " << what;
            EXPECT_NEAR(seen[e.image], e.seconds, kTolerance) << "image " << e.image << " " << what;
        }
        // Images past the point's one never receive any fill.
        int pointImage = static_cast<int>(c.fills.size());
        for (int i = pointImage + 1; i < 10; ++i) EXPECT_LT(rises[i], 0.0) << "image " << i;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Fill(i), 0.0f) << "image " << i << " at the end";
    }
}

// With no images there is nothing to fill, so a point must neither raise a blur event nor change
// the time scale; the warning is the only sign.
TEST_F(SlowMotionTest, EmptyMeterWarnsAndNeverStartsSlowMotion) {
    MakeMeter(0);
    EXPECT_TRUE(Logged(LogLevel::Warning, "needs at least two"));
    Step(1);
    CollectPoint();
    Step(30);
    EXPECT_TRUE(events.blurs.empty());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The lone image gets the full red that child 0 has in a meter of ten.
TEST_F(SlowMotionTest, SingleImageMeterTakesTheFirstColour) {
    MakeMeter(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "needs at least two"));
    EXPECT_EQ(Img(0)->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}
