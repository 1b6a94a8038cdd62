#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KillLoop.h"
#include "SaveLoopContent.h"
#include "TempDir.h"
#include "library/MetadataDAL.h"

// The library file is saved in a loop (through the game's own asynchronous save) by a separate
// program that is killed with SIGKILL at random moments: after every kill the file must parse
// and hold exactly one of the two contents.
TEST(LibraryCrashSafety, KilledLibrarySavesLeaveTheOldOrTheNewFile) {
    const std::string a = saveloop::LibraryText('A');
    const std::string b = saveloop::LibraryText('B');
    TempDir dir;
    const std::string file = dir / "DeviceLibrary.json";
    constexpr int kRounds = 120;
    KillRounds seen = KillSavesRepeatedly(KESTRUNE_SAVE_LOOP, "library", dir.path().string(), dir.path().string(), file,
                                          kRounds, [&](const std::string& text) {
                                              EXPECT_NO_THROW(library::MetadataDAL::FromJson(text));
                                              EXPECT_TRUE(text == a || text == b)
                                                  << "damaged file of " << text.size() << " bytes";
                                          });
    ASSERT_TRUE(seen.ran);
    EXPECT_GT(seen.killedMidWrite, 0);
    std::printf("library: %d kills, %d inside a write\n", kRounds, seen.killedMidWrite);
}
