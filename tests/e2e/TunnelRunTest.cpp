#include <gtest/gtest.h>

#include <cstdlib>

#include "E2E.h"
#include "TempDir.h"

// A whole run played by the bot until it stops steering at 60 s, then lost.
TEST(TunnelRunE2E, BotPlaysTheRunUntilItStopsSteeringAndTheScoresAreStored) {
    TempDir dir;
    ASSERT_EQ(RunKestrune("--headless --scene Tunnel --autoplay-until 60 --seed 7 --seconds 120 --trace " +
                          (dir / "t.jsonl") + " --data-dir " + (dir / "data")),
              0);
    auto trace = ReadTrace(dir / "t.jsonl");

    // Rings fall behind and are replaced: each despawn is followed by a speed step once eleven
    // rings have been spawned, so the speed value rises.
    auto despawns = Records(trace, "event", "OnDespawnPlatformEvent");
    EXPECT_GT(despawns.size(), 50u);
    auto speeds = Records(trace, "event", "OnSetSpeed");
    ASSERT_FALSE(speeds.empty());
    double top = 0.0;
    for (auto& s : speeds) top = std::max(top, s["args"][0].get<double>());
    EXPECT_GT(top, 10.0);

    // Points are collected, each lowering the speed with a shown decrease.
    auto points = Records(trace, "event", "OnAddOnePoint");
    auto decreases = Records(trace, "event", "OnSetAddSpeed");
    EXPECT_GT(points.size(), 5u);
    EXPECT_EQ(decreases.size(), points.size());
    ASSERT_FALSE(decreases.empty());
    EXPECT_EQ(decreases[0]["args"][0]["sign"], -1);

    // At least one slow-motion episode: down to 0.5, back to exactly 1.
    auto scales = Records(trace, "timescale", "timescale");
    bool reachedHalf = false, backToOne = false;
    for (auto& s : scales) {
        double v = s["args"][0].get<double>();
        if (v <= 0.5001) reachedHalf = true;
        if (reachedHalf && v == 1.0) backToOne = true;
    }
    EXPECT_TRUE(reachedHalf);
    EXPECT_TRUE(backToOne);

    // Lost after the bot let go: the failure's start, then its end.
    auto fails = Records(trace, "event", "OnAnimFailEvent");
    ASSERT_EQ(fails.size(), 2u);
    EXPECT_EQ(fails[0]["args"][0], "start");
    EXPECT_EQ(fails[1]["args"][0], "end");
    EXPECT_GT(fails[0]["rt"].get<double>(), 60.0);

    // The stored scores: the run's points as the last score, a best at least as high, one loss.
    auto prefs = nlohmann::json::parse(ReadText(dir / "data/prefs.json"));
    auto lastPoint = Records(trace, "event", "OnSetPoint").back()["args"][0].get<int>();
    EXPECT_EQ(lastPoint, static_cast<int>(points.size()));
    EXPECT_EQ(prefs["int"]["LAST_SCORE"], lastPoint);
    EXPECT_EQ(prefs["int"]["BEST_SCORE"], lastPoint);
    EXPECT_EQ(prefs["int"]["GAMEOVER_COUNT"], 1);
}

// The bot is good enough to serve as a soak driver: ten minutes of play without a fall.
TEST(TunnelRunE2E, BotSurvivesTenMinutesOfPlay) {
    // A measure of the bot, not of memory safety: the sanitizer pass (20 times slower) skips it.
    if (std::getenv("KESTRUNE_SANITIZED")) GTEST_SKIP() << "soak runs in the plain build only";
    TempDir dir;
    ASSERT_EQ(RunKestrune("--headless --scene Tunnel --autoplay --seed 7 --seconds 600 --trace " + (dir / "t.jsonl") +
                          " --data-dir " + (dir / "data")),
              0);
    auto trace = ReadTrace(dir / "t.jsonl");
    EXPECT_TRUE(Records(trace, "event", "OnAnimFailEvent").empty());
    EXPECT_GT(Records(trace, "event", "OnAddOnePoint").size(), 300u);
    EXPECT_EQ(trace.back()["name"], "quit");
    EXPECT_EQ(trace.back()["frame"], 36000);
}
