// Cover files are read only as far as a cover can need and decoded only as large as an entry
// shows them.
#include <filesystem>

#include <sys/stat.h>

#include "Images.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "libraryui/CoverLoader.h"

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
        // A fragment that must occur in the warning, so each file is shown to be refused for its
        // own reason.
        const char* warning;
    } cases[] = {
        {"giant.jpeg", "pixels"},
        {"one-gigabyte.jpeg", "larger than"},
        {"pipe.jpeg", "a named pipe"},
        {"zero.jpeg", "a character device"},
    };
    WriteText(dir / "giant.jpeg", ClaimingSize(GreyJpeg(64, 64), 60000, 60000));
    WriteText(dir / "one-gigabyte.jpeg", GreyJpeg(64, 64));
    // Grows a valid JPEG to 1,073,741,824 bytes, so only its length can rule it out.
    fs::resize_file(dir / "one-gigabyte.jpeg", std::uintmax_t{1} << 30);  // sparse
    // A plain blocking open of a pipe without a writer would hang the test, and reading /dev/zero
    // never reaches an end.
    ASSERT_EQ(::mkfifo((dir / "pipe.jpeg").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.jpeg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that an earlier file's warning cannot satisfy this one.
        logs.clear();
        EXPECT_FALSE(CoverLoader::Decode(dir / c.name));
        EXPECT_TRUE(Logged(LogLevel::Warning, c.warning));
    }
    // Nothing to say of a missing file or of bytes that are no picture.
    logs.clear();
    WriteText(dir / "text.jpeg", "not a picture");
    EXPECT_FALSE(CoverLoader::Decode(dir / "gone.jpeg"));
    EXPECT_FALSE(CoverLoader::Decode(dir / "text.jpeg"));
    EXPECT_TRUE(logs.empty());
}
