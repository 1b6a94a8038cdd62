// Cover files are read only as far as a cover can need and decoded only as large as an entry
// shows them.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Images.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "libraryui/CoverLoader.h"

using namespace libraryui;
using namespace engine;
namespace fs = std::filesystem;

using CoverLimits = TestWorld;

TEST_F(CoverLimits, AHugeJpegCoverIsDecodedReducedAndFitsTheEntry) {
    TempDir dir;
    // A small file whose header claims 16000 × 16000, so the reduced decode is exercised without
    // storing a huge picture.
    WriteText(dir / "huge.jpeg", ClaimingSize(GreyJpeg(64, 64), 16000, 16000));
    WriteText(dir / "wide.jpeg", GreyJpeg(1024, 256));
    auto huge = CoverLoader::Decode(dir / "huge.jpeg");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, CoverLoader::MaxSide);
    EXPECT_EQ(huge->height, CoverLoader::MaxSide);
    auto wide = CoverLoader::Decode(dir / "wide.jpeg");
    ASSERT_TRUE(wide);
    // Both sides shrink by the same factor of 8: 1024 to 128 and 256 to 32, keeping the 4:1 shape.
    EXPECT_EQ(wide->width, 128);
    EXPECT_EQ(wide->height, 32);
    EXPECT_TRUE(logs.empty());
}

TEST_F(CoverLimits, CoversBeyondTheLimitsAreSkippedWithAWarningAndNeverReadWhole) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* warning;
    } cases[] = {
        {"giant.jpeg", "pixels"},
        {"one-gigabyte.jpeg", "larger than"},
        {"pipe.jpeg", "a named pipe"},
        {"zero.jpeg", "a character device"},
    };
    WriteText(dir / "giant.jpeg", ClaimingSize(GreyJpeg(64, 64), 60000, 60000));
    WriteText(dir / "one-gigabyte.jpeg", GreyJpeg(64, 64));
    fs::resize_file(dir / "one-gigabyte.jpeg", std::uintmax_t{1} << 30);  // sparse
    ASSERT_EQ(::mkfifo((dir / "pipe.jpeg").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.jpeg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        EXPECT_FALSE(CoverLoader::Decode(dir / c.name));
        EXPECT_TRUE(Logged(LogLevel::Warning, c.warning));
    }
    // Bytes that are no picture are refused with the reason too; a missing file is no refusal.
    logs.clear();
    WriteText(dir / "text.jpeg", "not a picture");
    EXPECT_FALSE(CoverLoader::Decode(dir / "text.jpeg"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Cover '" + (dir / "text.jpeg") + "' not shown: not a readable PNG or JPEG"));
    logs.clear();
    EXPECT_FALSE(CoverLoader::Decode(dir / "gone.jpeg"));
    EXPECT_TRUE(logs.empty());
}

namespace {
// The pixel at x, y of a decoded image.
const std::uint8_t* Pixel(const DecodedImage& image, int x, int y) {
    return &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)) *
                       4];
}

// Runs `body` in a child process whose address space may grow by at most `extraMb` beyond what
// it holds now: the child exits 0 when body returns true. (The sanitizers reserve terabytes of
// address space, so there the limit is left out.)
void ExpectWithinMemory(const std::function<bool()>& body, long extraMb) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [&] {
        if (!std::getenv("KESTRUNE_SANITIZED")) {
            std::ifstream statm("/proc/self/statm");
            long pages = 0;
            statm >> pages;
            const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
            const rlimit limit{now + (static_cast<rlim_t>(extraMb) << 20), RLIM_INFINITY};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        std::exit(body() ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}
}  // namespace

// A 4096 × 4096 cover at 16 bits a channel (128 MB of pixels at its own depth, 64 MB even at
// eight bits) is decoded row by row straight to the entry's size at eight bits, within 40 MB
// beyond the file's bytes; so are one with alpha and an interlaced one, with the right colours.
TEST_F(CoverLimits, ASixteenBitPngCoverDecodesStraightToTheEntrysSizeAtEightBits) {
    TempDir dir;
    WriteText(dir / "deep.png", Png16(4096, 4096));
    WriteText(dir / "alpha.png", Png16(1024, 512, true));
    WriteText(dir / "interlaced.png", Png16(300, 600, false, true));
    struct Case {
        const char* name;
        int width;
        int height;
    } cases[] = {{"deep.png", 128, 128}, {"alpha.png", 128, 64}, {"interlaced.png", 64, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        ExpectWithinMemory(
            [&] {
                auto image = CoverLoader::Decode(path);
                return image && image->width == c.width && image->height == c.height;
            },
            40);
        auto image = CoverLoader::Decode(path);
        ASSERT_TRUE(image);
        // Red grows to the right, green downwards, blue stays 40000 / 65535 of full.
        const std::uint8_t* first = Pixel(*image, 0, 0);
        const std::uint8_t* last = Pixel(*image, image->width - 1, image->height - 1);
        EXPECT_LE(first[0], 4);
        EXPECT_LE(first[1], 4);
        EXPECT_GE(last[0], 250);
        EXPECT_GE(last[1], 250);
        EXPECT_NEAR(first[2], 156, 1);
        EXPECT_EQ(first[3], 255);
    }
    EXPECT_TRUE(logs.empty());
}

// A valid progressive JPEG of 5000 × 5000 pixels (its decoder keeps 150 MB of coefficients,
// whatever the scale) is decoded at 1/8 and fits the entry; one whose header claims far more is
// refused by its header, with the reason in the log.
TEST_F(CoverLimits, AProgressiveJpegCoverDecodesReducedAndOneBeyondTheMemoryLimitSaysWhy) {
    TempDir dir;
    const std::string progressive = ProgressiveJpeg(5000, 5000);
    WriteText(dir / "progressive.jpeg", progressive);
    WriteText(dir / "claiming.jpeg", ClaimingSize(ProgressiveJpeg(64, 64), 16000, 16000));
    auto image = CoverLoader::Decode(dir / "progressive.jpeg");
    ASSERT_TRUE(image) << (logs.empty() ? "" : logs.back().second);
    EXPECT_EQ(image->width, CoverLoader::MaxSide);
    EXPECT_EQ(image->height, CoverLoader::MaxSide);
    EXPECT_GE(Pixel(*image, image->width - 1, image->height - 1)[0], 240);
    EXPECT_TRUE(logs.empty());
    EXPECT_FALSE(CoverLoader::Decode(dir / "claiming.jpeg"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Cover '" + (dir / "claiming.jpeg") +
                                              "' not shown: the progressive JPEG of 16000 × 16000 pixels needs"));
}
