#include <cstdio>

#include "LibraryScreenFixture.h"
#include "TempDir.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "libraryui/CoverLoader.h"
#include "libraryui/LibraryScreenParts.h"

using namespace libraryui;
using namespace engine;

namespace {
std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, 0, 0, 255});
    return px;
}
}  // namespace

TEST_F(LibraryScreenFixture, CoversLoadFromTheirFilesAndTheRestKeepWhatTheyHave) {
    TempDir dir;
    ASSERT_TRUE(WritePng(dir / "small.jpeg", 40, 30, Solid(40, 30, 200)));
    ASSERT_TRUE(WritePng(dir / "large.jpeg", 512, 256, Solid(512, 256, 90)));
    WriteText(dir / "broken.jpeg", "not a picture");
    board->Metadatas = std::vector<library::Metadata>{
        Record("/m/small.mp3", "A", dir / "small.jpeg"), Record("/m/large.mp3", "A", dir / "large.jpeg"),
        Record("/m/broken.mp3", "A", dir / "broken.jpeg"), Record("/m/gone.mp3", "A", dir / "gone.jpeg"),
        Record("/m/none.mp3")};
    Open();
    ASSERT_TRUE(WaitFor([] { return CoverLoader::pending() == 0; }));
    auto cover = [&](size_t i) { return Entry(i)->_coverImg->texture; };
    EXPECT_EQ(cover(0)->width(), 40);
    EXPECT_EQ(cover(0)->height(), 30);
    EXPECT_EQ(cover(0)->pixels()[0], 200);
    // Large pictures are kept at the size entries need.
    EXPECT_EQ(cover(1)->width(), CoverLoader::MaxSide);
    EXPECT_EQ(cover(1)->height(), CoverLoader::MaxSide / 2);
    EXPECT_EQ(cover(1)->pixels()[0], 90);
    // A damaged or missing file leaves the new 64 × 64 texture; no cover keeps the template's.
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(cover(i)->width(), 64);
        EXPECT_EQ(cover(i)->height(), 64);
    }
    EXPECT_EQ(cover(4)->name(), "PlaceholderCover");
    EXPECT_FALSE(Logged(LogLevel::Error, "broken"));
}

TEST(FitWithin, BoxFilterAveragesAndKeepsTheAspect) {
    DecodedImage image;
    image.width = 4;
    image.height = 2;
    // Left half black, right half white.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t v = x < 2 ? 0 : 255;
            image.rgba.insert(image.rgba.end(), {v, v, v, 255});
        }
    DecodedImage out = FitWithin(image, 2);
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 1);
    EXPECT_EQ(out.rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
    EXPECT_EQ(FitWithin(image, 8).width, 4);
}

TEST(LoadingProgressUI, TellsScanningThenTagsThenLoading) {
    EXPECT_EQ(LoadingProgressUI::Describe(0, 0, false), "Scanning…");
    EXPECT_EQ(LoadingProgressUI::Describe(0, 12, false), "Reading tags 0 / 12");
    EXPECT_EQ(LoadingProgressUI::Describe(7, 12, false), "Reading tags 7 / 12");
    EXPECT_EQ(LoadingProgressUI::Describe(3, 3, true), "Loading…");
}

// A long list holds the covers of the entries near the view only: far ones are let go and come
// back when the list scrolls to them again, and entries the search hides hold none.
TEST_F(LibraryScreenFixture, CoversAreHeldOnlyNearTheView) {
    TempDir dir;
    ASSERT_TRUE(WritePng(dir / "cover.jpeg", 16, 16, Solid(16, 16, 120)));
    std::vector<library::Metadata> records;
    for (int i = 0; i < 400; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/m/song %03d.mp3", i);
        records.push_back(Record(name, "A", dir / "cover.jpeg"));
    }
    board->Metadatas = records;
    Open();
    auto loaded = [&](size_t i) { return Entry(i)->_coverImg->texture->name() != "PlaceholderCover"; };
    auto settle = [&] {
        Step(2);
        ASSERT_TRUE(WaitFor([] { return CoverLoader::pending() == 0; }));
        Step();
    };
    settle();
    // Names sort as added: entry i is row i. The view shows about ten rows.
    EXPECT_TRUE(loaded(0));
    EXPECT_TRUE(loaded(5));
    EXPECT_FALSE(loaded(200));
    EXPECT_FALSE(loaded(399));
    const size_t nearTop = screen.screen->coversHeld();
    EXPECT_GT(nearTop, 5u);
    EXPECT_LT(nearTop, 80u) << "a few screens' covers, not the whole list's";

    screen.scroll->SetVerticalNormalizedPosition(0.0f);
    settle();
    EXPECT_TRUE(loaded(399));
    EXPECT_FALSE(loaded(0)) << "the top's covers were let go";
    EXPECT_LT(screen.screen->coversHeld(), 80u);

    screen.scroll->SetVerticalNormalizedPosition(1.0f);
    settle();
    EXPECT_TRUE(loaded(0)) << "and come back with the top";
    EXPECT_EQ(Entry(0)->_coverImg->texture->pixels()[0], 120);

    // "song" and "20": song 020, 120, 200, 201, ... so song 200 comes third.
    screen.screen->SetQuery("song 20");
    settle();
    EXPECT_FALSE(loaded(0)) << "a hidden entry holds no cover";
    EXPECT_TRUE(loaded(200));
}
