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
    EXPECT_TRUE(s.TakeDue(0.4).empty());
    EXPECT_EQ(s.TakeDue(0.5), (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(s.TakeDue(1.0).empty());
    EXPECT_EQ(s.TakeDue(2.5), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_TRUE(s.pending());
    s.ReportMissed(3.0);
    EXPECT_FALSE(s.pending());
    EXPECT_TRUE(
        Logged(engine::LogLevel::Warning, "Screenshot 'late.png' at 9.00 s not taken: the run ended at 3.00 s"));
    EXPECT_TRUE(s.TakeDue(100.0).empty());
}
