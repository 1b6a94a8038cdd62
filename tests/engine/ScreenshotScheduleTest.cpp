/*
 * Checks a schedule of screenshots requested by seconds or by frame number. TakeDue is given the
 * current time and frame as plain numbers and returns the names that have come due, each only
 * once. ReportMissed closes the run: it warns about requests still waiting and drops them.
 */
#include "TestWorld.h"
#include "engine/render/ScreenshotSchedule.h"

using engine::ScreenshotSchedule;

using ScreenshotScheduleTest = TestWorld;

TEST_F(ScreenshotScheduleTest, RequestsComeDueInTimeOrderOnce) {
    ScreenshotSchedule s;
    s.Add(2.0, "b.png");
    s.Add(0.5, "a.png");
    s.Add(2.0, "c.png");
    s.Add(9.0, "late.png");
    EXPECT_TRUE(s.TakeDue(0.4, 1).empty());
    EXPECT_EQ(s.TakeDue(0.5, 2), (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(s.TakeDue(1.0, 3).empty());
    // Both requests for 2.0 s are overdue at 2.5 s and come out in the order they were added.
    EXPECT_EQ(s.TakeDue(2.5, 4), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_TRUE(s.pending());
    s.ReportMissed(3.0, 5);
    EXPECT_FALSE(s.pending());
    EXPECT_TRUE(
        Logged(engine::LogLevel::Warning, "Screenshot 'late.png' at 9.00 s not taken: the run ended at 3.00 s"));
    EXPECT_TRUE(s.TakeDue(100.0, 100).empty());
}

// Requests by frame come due at their frame whatever the clock says, and mix with requests by
// time; a frame already passed (a request for frame 0) is taken at the first frame.
TEST_F(ScreenshotScheduleTest, RequestsByFrameComeDueAtTheirFrame) {
    ScreenshotSchedule s;
    s.AddAtFrame(600, "f600.png");
    s.AddAtFrame(3, "f3.png");
    s.Add(1.0, "t1.png");
    s.AddAtFrame(0, "first.png");
    s.AddAtFrame(900, "never.png");
    EXPECT_EQ(s.TakeDue(0.0, 1), (std::vector<std::string>{"first.png"}));
    EXPECT_TRUE(s.TakeDue(100.0, 2) == (std::vector<std::string>{"t1.png"}));
    EXPECT_EQ(s.TakeDue(0.0, 3), (std::vector<std::string>{"f3.png"}));
    EXPECT_TRUE(s.TakeDue(50.0, 599).empty());
    // Frame 600 itself was never passed in, so a request must also come due at a later frame.
    EXPECT_EQ(s.TakeDue(0.0, 601), (std::vector<std::string>{"f600.png"}));
    s.ReportMissed(12.0, 720);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "Screenshot 'never.png' at frame 900 not taken: the run ended at frame 720"));
    EXPECT_FALSE(s.pending());
}
