#include <cstdio>
#include <string>

#include "KillLoop.h"
#include "SaveLoopContent.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Prefs.h"

// The preferences are saved in a loop by a separate program that is killed with SIGKILL at
// random moments, over and over: after every kill the file must load and hold exactly one of
// the two contents, never a mix, a cut or nothing.
TEST(CrashSafety, KilledPreferenceSavesLeaveTheOldOrTheNewFile) {
    const std::string a = saveloop::PrefsText('A');
    const std::string b = saveloop::PrefsText('B');
    engine::Prefs::Reset();
    TempDir dir;
    const std::string file = dir / "prefs.json";
    constexpr int kRounds = 120;
    KillRounds seen = KillSavesRepeatedly(KESTRUNE_SAVE_LOOP, "prefs", file, dir.path().string(), file, kRounds,
                                          [&](const std::string& text) {
                                              std::string error;
                                              EXPECT_TRUE(engine::Prefs::LoadText(text, error)) << error;
                                              EXPECT_TRUE(text == a || text == b)
                                                  << "damaged file of " << text.size() << " bytes";
                                          });
    engine::Prefs::Reset();
    ASSERT_TRUE(seen.ran);
    // Most kills land inside a save, since the loop does little else; some must, or the test
    // would prove nothing.
    EXPECT_GT(seen.killedMidWrite, 0);
    std::printf("prefs: %d kills, %d inside a write\n", kRounds, seen.killedMidWrite);
}
