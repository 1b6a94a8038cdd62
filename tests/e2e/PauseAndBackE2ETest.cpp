#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "E2E.h"
#include "TempDir.h"

// The run's pause and the back key, end to end in headless runs read through their traces.
namespace {
// The game's events (kind, name, arguments and game time), without frame numbers.
std::vector<std::string> GameEvents(const std::vector<nlohmann::json>& trace, double untilGameTime) {
    std::vector<std::string> out;
    for (const auto& r : trace)
        if (r["kind"] == "event" && r["t"].get<double>() <= untilGameTime)
            out.push_back(r["name"].get<std::string>() + r["args"].dump() + "@" + std::to_string(r["t"].get<double>()));
    return out;
}

long long FrameOf(const nlohmann::json& record) {
    return record["frame"].get<long long>();
}

// The centre of a traced element as fractions of the screen in the last layout at or before a
// frame (nothing when that layout does not list it).
std::optional<std::pair<double, double>> Centre(const std::vector<nlohmann::json>& trace, const std::string& name,
                                                long long atOrBefore) {
    std::optional<std::pair<double, double>> found;
    for (const auto& r : Records(trace, "ui", "layout")) {
        if (FrameOf(r) > atOrBefore) break;
        const double w = r["args"][0].get<double>(), h = r["args"][1].get<double>();
        found.reset();
        for (const auto& e : r["args"][2])
            if (e["name"] == name) {
                const auto& q = e["rect"];
                found = {{(q[0].get<double>() + q[2].get<double>() / 2) / w,
                          (q[1].get<double>() + q[3].get<double>() / 2) / h}};
            }
    }
    return found;
}

std::string Tap(double at, const std::pair<double, double>& where) {
    return std::to_string(at) + " tap " + std::to_string(where.first) + " " + std::to_string(where.second) + "\n";
}

std::vector<nlohmann::json> Scripted(const TempDir& dir, const std::string& tag, const std::string& script,
                                     const std::string& args) {
    WriteText(dir / (tag + ".txt"), script);
    const std::string trace = dir / (tag + ".jsonl");
    EXPECT_EQ(RunKestrune("--headless --script " + (dir / (tag + ".txt")) + " --trace " + trace + " --data-dir " +
                          (dir / ("d" + tag)) + " " + args),
              0)
        << tag;
    return ReadTrace(trace);
}

// The first tap fast-forwards the intro, the second starts the run; then the player rides
// straight on until a hole.
const std::string kStart = "3.0 tap 0.5 0.5\n4.0 tap 0.5 0.5\n";
const std::string kRun = "--scene Tunnel --seed 4 --frames 1500";
}  // namespace

// Paused for three seconds, the run holds: no game event, beat or change of either clock in
// between (the count-in after Resume included), and after Resume (here the back key, which
// closes the pause panel) the run goes on exactly as an unpaused run does, every event at the
// same game time, the fall included.
TEST(PauseE2E, APausedRunHoldsAndGoesOnExactlyWhereItStopped) {
    TempDir dir;
    auto plain = Scripted(dir, "plain", kStart, kRun);
    auto paused = Scripted(dir, "paused", kStart + "5.0 key pause\n8.0 key back\n", kRun);

    auto pauses = Records(paused, "app", "pause");
    auto resumes = Records(paused, "app", "resume");
    ASSERT_EQ(pauses.size(), 1u);
    ASSERT_EQ(resumes.size(), 1u);
    // Three seconds paused, then the count-in (3, 2, 1) with the clocks still standing.
    EXPECT_EQ(FrameOf(resumes[0]) - FrameOf(pauses[0]), 180 + 144);
    EXPECT_EQ(Records(paused, "app", "count-in").size(), 3u);
    EXPECT_EQ(resumes[0]["t"], pauses[0]["t"]) << "game time went on while paused";
    EXPECT_EQ(resumes[0]["rt"], pauses[0]["rt"]) << "the game's real time went on while paused";
    for (const auto& r : paused)
        if (FrameOf(r) > FrameOf(pauses[0]) && FrameOf(r) < FrameOf(resumes[0])) {
            EXPECT_NE(r["kind"], "event") << r.dump();
            EXPECT_NE(r["kind"], "beat") << r.dump();
        }
    // Both runs are lost at the same game time, and every event up to a game time both reach
    // matches.
    ASSERT_FALSE(Records(plain, "event", "OnAnimFailEvent").empty()) << "the unpaused run was not lost";
    EXPECT_EQ(GameEvents(paused, 20.0), GameEvents(plain, 20.0));
    EXPECT_TRUE(Records(paused, "scene", "load").size() == 1u) << "the back key left the run instead of resuming";
}

// While paused, the panel's Songs (tapped at its traced centre) goes back to the song list;
// before the run starts and after it is lost the pause key does nothing.
TEST(PauseE2E, SongsFromThePausePanelGoesBackToTheListAndOnlyARunThatIsOnPauses) {
    TempDir dir;
    auto first = Scripted(dir, "first", "1.0 key pause\n" + kStart + "5.0 key pause\n", kRun);
    auto pauses = Records(first, "app", "pause");
    ASSERT_EQ(pauses.size(), 1u) << "a pause before the run started";
    EXPECT_GE(FrameOf(pauses[0]), 300);
    auto songs = Centre(first, "Songs", FrameOf(pauses[0]) + 30);
    ASSERT_TRUE(songs) << "no Songs button on the pause panel";
    ASSERT_TRUE(Centre(first, "Resume", FrameOf(pauses[0]) + 30));

    auto second = Scripted(dir, "second", "1.0 key pause\n" + kStart + "5.0 key pause\n" + Tap(6.0, *songs), kRun);
    auto loads = Records(second, "scene", "load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["args"][0], "MusicLibrary");
    EXPECT_EQ(Records(second, "app", "resume").size(), 1u) << "the clocks stay stopped on the list";
}

// On the song list the back key closes Settings first; only with no panel open does it ask to
// quit, and Enter (on the question's Quit) quits.
TEST(BackKeyE2E, EscapeClosesSettingsBeforeItAsksToQuit) {
    TempDir dir;
    const std::string args = "--frames 600";
    auto list = Scripted(dir, "list", "", args);
    auto settings = Centre(list, "Settings", 599);
    ASSERT_TRUE(settings) << "no Settings button on the list";
    EXPECT_EQ(FrameOf(list.back()), 600);

    auto run = Scripted(dir, "twice", Tap(2.0, *settings) + "3.0 key back\n5.0 key back\n5.5 key enter\n", args);
    EXPECT_TRUE(Centre(run, "Close", 179)) << "Settings did not open";
    EXPECT_FALSE(Centre(run, "Close", 240)) << "Settings stayed open";
    EXPECT_TRUE(Centre(run, "Rescan", 240)) << "the list is not back";
    // The second back key, with nothing open, asks; Enter quits long before the frame limit.
    EXPECT_TRUE(Centre(run, "Quit", 320)) << "no quit question";
    EXPECT_LT(FrameOf(run.back()), 400);
    EXPECT_GT(FrameOf(run.back()), 320);
    EXPECT_EQ(run.back()["name"], "quit");
}
