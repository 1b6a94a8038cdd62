#include <gtest/gtest.h>

#include "E2E.h"
#include "TempDir.h"

// The bot plays until it stops steering at 20 s and the run is lost; a scripted tap on Restart
// (canvas y 346 of 568 from the top: 0.608 of the screen's height) reloads the run, a second
// tap starts it, and it is lost again without steering.
TEST(RestartE2E, TapOnRestartReloadsTheRunAndASecondLossIsCounted) {
    TempDir dir;
    WriteText(dir / "touches.txt",
              "# Restart, once the game-over menu is in\n"
              "26.0 tap 0.5 0.608\n"
              "# start the second run after its intro\n"
              "33.0 tap 0.5 0.5\n");
    ASSERT_EQ(RunKestrune("--headless --scene Tunnel --autoplay-until 20 --seed 3 --seconds 45 --script " +
                          (dir / "touches.txt") + " --trace " + (dir / "t.jsonl") + " --data-dir " + (dir / "data")),
              0);
    auto trace = ReadTrace(dir / "t.jsonl");

    auto fails = Records(trace, "event", "OnAnimFailEvent");
    ASSERT_EQ(fails.size(), 4u);
    EXPECT_EQ(fails[1]["args"][0], "end");
    // The game-over menu has flipped in (1 s after the fall's end) before the tap.
    EXPECT_LT(fails[1]["rt"].get<double>() + 1.0, 26.0);

    // The press animation runs 0.2 s, then the reload event; the scene loads 0.1 s of real time
    // later.
    auto reloads = Records(trace, "event", "OnReloadSceneEvent");
    ASSERT_EQ(reloads.size(), 1u);
    const double reloadAt = reloads[0]["rt"].get<double>();
    EXPECT_NEAR(reloadAt, 26.0 + 0.2, 0.06);
    auto loads = Records(trace, "scene", "load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["args"][0], "Tunnel");
    EXPECT_NEAR(loads[1]["rt"].get<double>() - reloadAt, 0.1, 1e-6);

    // A second intro, a second start after it, a second loss.
    auto intros = Records(trace, "event", "OnAnimIntroEvent");
    ASSERT_EQ(intros.size(), 4u);
    EXPECT_EQ(intros[2]["args"][0], "start");
    EXPECT_GT(intros[2]["rt"].get<double>(), loads[1]["rt"].get<double>());
    EXPECT_EQ(intros[3]["args"][0], "end");
    auto starts = Records(trace, "event", "OnPlayerStartEvent");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_GT(starts[1]["rt"].get<double>(), intros[3]["rt"].get<double>());
    EXPECT_GT(fails[2]["rt"].get<double>(), starts[1]["rt"].get<double>());

    auto prefs = nlohmann::json::parse(ReadText(dir / "data/prefs.json"));
    EXPECT_EQ(prefs["int"]["GAMEOVER_COUNT"], 2);
}
