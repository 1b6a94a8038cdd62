/*
 * Starts the program with different command lines and judges it from outside, by its exit status,
 * the trace it writes and the preferences file it leaves. Tests that need files get their own
 * temporary folder, so the run counts they compare begin from a known state.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "E2E.h"
#include "TempDir.h"


TEST(RunnerE2E, HeadlessThreeSecondsEndsAtFrame180WithStartAndQuit) {
    TempDir dir;
    ASSERT_EQ(RunKestrune("--headless --scene Demo --seconds 3 --trace " + (dir / "t.jsonl") + " --data-dir " + (dir / "data")), 0);
    auto trace = ReadTrace(dir / "t.jsonl");
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.front()["kind"], "app");
    EXPECT_EQ(trace.front()["name"], "start");
    EXPECT_EQ(trace.back()["kind"], "app");
    EXPECT_EQ(trace.back()["name"], "quit");
    // Three simulated seconds at 60 frames each give 3 * 60 = 180.
    EXPECT_EQ(trace.back()["frame"], 180);
    // The demo's slow-motion stretch and its preferences write are visible.
    bool slowed = false, wrote = false;
    for (auto& r : trace) {
        slowed |= r["kind"] == "timescale" && r["args"][0] == 0.25;
        wrote |= r["kind"] == "prefs" && r["name"] == "DEMO_RUNS";
    }
    EXPECT_TRUE(slowed);
    EXPECT_TRUE(wrote);
    // The whole text is compared, so key order and spacing count too; DEMO_RUNS is 1 because the
    // data folder started out empty.
    EXPECT_EQ(ReadText(dir / "data/prefs.json"), R"({"int":{"DEMO_RUNS":1},"float":{},"string":{}})");
}

TEST(RunnerE2E, BadCommandLineExitsWithStatus2) {
    EXPECT_EQ(RunKestrune("--bogus"), 2);
    EXPECT_EQ(RunKestrune("--frames"), 2);
    EXPECT_EQ(RunKestrune("--headless --frames 1 --scene Nowhere"), 2);
}

TEST(RunnerE2E, UnusableDataFolderExitsWithStatus1) {
    TempDir dir;
    // A plain file as the parent makes it impossible to create the data folder beneath it.
    WriteText(dir / "file", "x");
    EXPECT_EQ(RunKestrune("--headless --frames 1 --data-dir " + (dir / "file/sub")), 1);
}

TEST(RunnerE2E, CorruptPreferencesAreKeptAsideAndTheRunGoesOn) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WriteText(dir / "data/prefs.json", "{broken");
    ASSERT_EQ(RunKestrune("--headless --scene Demo --seconds 2 --data-dir " + (dir / "data")), 0);
    int aside = 0;
    // The name is matched by prefix only, as its ending is not fixed.
    for (auto& e : std::filesystem::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            EXPECT_EQ(ReadText(e.path().string()), "{broken");
            ++aside;
        }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(ReadText(dir / "data/prefs.json"), R"({"int":{"DEMO_RUNS":1},"float":{},"string":{}})");
}
