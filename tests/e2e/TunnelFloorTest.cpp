/*
 * Plays scripted touches into a headless run, then reads the trace back and checks the intro,
 * start, jumps and fall by count, by frame order and by the real time between them. The second
 * test covers scripts that cannot be used, which end the run with status 2.
 */
#include <gtest/gtest.h>

#include "E2E.h"
#include "TempDir.h"

// The run's skeleton end to end: a tap during the intro fast-forwards it, then a finger held
// towards the open sector hops the player into it and the failure sequence plays.
TEST(TunnelFloorE2E, TapHoldAndFallProduceTheRunsEventsInOrder) {
    TempDir dir;
    // The finger is never lifted, so this one hold has to produce both jumps.
    WriteText(dir / "script.txt",
              "# fast-forward the intro\n"
              "1.0 tap 0.5 0.5\n"
              "# hold right, towards the open sector two steps away\n"
              "3.0 down right\n");
    ASSERT_EQ(RunKestrune("--headless --scene TunnelTest --seconds 10 --script " + (dir / "script.txt") +
                          " --trace " + (dir / "t.jsonl") + " --data-dir " + (dir / "data")),
              0);
    auto trace = ReadTrace(dir / "t.jsonl");
    auto intro = Records(trace, "event", "OnAnimIntroEvent");
    ASSERT_EQ(intro.size(), 2u);
    EXPECT_EQ(intro[0]["args"][0], "start");
    EXPECT_EQ(intro[1]["args"][0], "end");
    // Fast-forwarded: 4.5 s of flight in well under 4.5 s of real time, time scale 5 then 1.
    double introReal = intro[1]["rt"].get<double>() - intro[0]["rt"].get<double>();
    // If the intro begins near time zero, the tap at 1.0 s leaves 3.5 s of flight, which at scale
    // 5 takes 0.7 s: about 1.7 s in all.
    EXPECT_LT(introReal, 2.0);
    auto scales = Records(trace, "timescale", "timescale");
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[0]["args"][0], 5.0);
    EXPECT_EQ(scales[1]["args"][0], 1.0);
    // Normal speed must return in the very frame the intro ends, so the run does not start sped
    // up.
    EXPECT_EQ(scales[1]["frame"], intro[1]["frame"]);

    auto starts = Records(trace, "event", "OnPlayerStartEvent");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(starts[0]["frame"].get<int>(), intro[1]["frame"].get<int>());
    auto jumps = Records(trace, "event", "OnPlayerJumpEvent");
    EXPECT_EQ(jumps.size(), 2u) << "one step into sector 1, one into the open sector 2";
    // The size check above lets the test continue on failure; this one stops it before jumps[0]
    // and jumps.back() are read from an empty list.
    ASSERT_FALSE(jumps.empty());
    EXPECT_NEAR(jumps[0]["rt"].get<double>() - starts[0]["rt"].get<double>(), 1.0, 0.05);

    auto fails = Records(trace, "event", "OnAnimFailEvent");
    ASSERT_EQ(fails.size(), 2u);
    EXPECT_EQ(fails[0]["args"][0], "start");
    EXPECT_EQ(fails[1]["args"][0], "end");
    EXPECT_GT(fails[0]["frame"].get<int>(), jumps.back()["frame"].get<int>());
    EXPECT_NEAR(fails[1]["rt"].get<double>() - fails[0]["rt"].get<double>(), 1.5, 0.05);
    EXPECT_EQ(trace.back()["name"], "quit");
}

TEST(TunnelFloorE2E, MalformedTouchScriptIsRefusedWithStatus2) {
    TempDir dir;
    // The line has the right form, but 2.5 lies outside the screen, whose positions are fractions
    // from 0 to 1.
    WriteText(dir / "bad.txt", "1.0 down 2.5 0.5\n");
    EXPECT_EQ(RunKestrune("--headless --scene TunnelTest --frames 5 --script " + (dir / "bad.txt")), 2);
    EXPECT_EQ(RunKestrune("--headless --scene TunnelTest --frames 5 --script " + (dir / "missing.txt")), 2);
}
