#include "LibraryScreenFixture.h"
#include "TempDir.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "libraryui/CoverLoader.h"
#include "libraryui/LibraryScreenParts.h"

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
    board->Metadatas = std::vector<Metadata>{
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
