// Output the command line asks for that cannot be written (a full disk) fails the program with
// a message, though the run itself goes on to its end.
#include <gtest/gtest.h>

#include <string>

#include "E2E.h"
#include "TempDir.h"
#include "Windowed.h"

TEST(FailedWrites, RecordsOrATraceThatCannotBeWrittenGiveAMessageAndAFailure) {
    TempDir dir;
    const std::string data = " --data-dir '" + (dir / "data") + "'";
    struct Case {
        const char* what;
        std::string command;
        const char* said;
    } cases[] = {
        {"library scan to a full disk", Binary() + " library scan --permission denied" + data + " 2>&1 >/dev/full",
         "kestrune: library scan: the records could not be written: No space left on device"},
        {"trace to a full disk", Binary() + " --headless --frames 10 --trace /dev/full" + data + " 2>&1",
         "kestrune: the trace file '/dev/full' could not be written: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Captured run = CaptureCommand(c.command);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
    // The trace stops at the failure; the run still ends normally and saves its preferences.
    EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.json"));
}
