#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "E2E.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
// A run started alone, playing the song picked at an earlier launch, lost once the bot stops
// steering at 20 s (its fall ends before 34 s); its trace.
std::vector<nlohmann::json> LoseOnce(const TempDir& dir, const std::string& name) {
    const std::string trace = dir / (name + ".jsonl");
    EXPECT_EQ(RunKestrune("--headless --scene Tunnel --autoplay-until 20 --seed 3 --seconds 34 --trace " + trace +
                          " --data-dir " + (dir / "data")),
              0);
    return ReadTrace(trace);
}
}  // namespace

// The song remembered from the last launch is what a run started alone plays, and each game over
// keeps the run's score as that song's best when it beats it, beside the game's one best.
TEST(SongBestE2E, EachGameOverKeepsTheSongsBestAndARunStartedAlonePlaysTheRememberedSong) {
    TempDir dir;
    const std::string song = dir / "music/Remembered song.wav";
    fs::create_directories(dir / "music");
    std::vector<float> samples(44100 * 30, 0.0f);
    AddKicks(samples, 44100, {0.5, 1.0, 1.5, 2.0});
    WriteWav(song, samples, 44100);
    fs::create_directories(dir / "data");
    WriteText(dir / "data/prefs.json", nlohmann::json{{"string", {{"SELECTED_SONG", song}}}}.dump());

    auto first = LoseOnce(dir, "first");
    bool played = false;
    for (const auto& load : Records(first, "audio", "load")) played = played || load["args"][0] == "file://" + song;
    EXPECT_TRUE(played) << "the run plays the song remembered from the last launch";
    auto bests = Records(first, "score", "song-best");
    ASSERT_EQ(bests.size(), 1u) << "one record per game over";
    auto prefs = nlohmann::json::parse(ReadText(dir / "data/prefs.json"));
    const int score = prefs["int"]["LAST_SCORE"];
    ASSERT_GT(score, 0) << "the bot scores before it stops steering";
    EXPECT_EQ(bests[0]["args"], (nlohmann::json{song, score, true}));
    EXPECT_EQ(prefs["int"]["BEST_SCORE"], score) << "the game's own best is kept as before";
    auto file = nlohmann::json::parse(ReadText(dir / "data/SongBests.json"));
    EXPECT_EQ(file["Bests"][song], score);

    // The same run again: the same score is no new best, and the best is the one kept.
    auto second = LoseOnce(dir, "second");
    bests = Records(second, "score", "song-best");
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_EQ(bests[0]["args"], (nlohmann::json{song, score, false}));

    // Another song's best starts from nothing.
    const std::string other = dir / "music/Other.wav";
    WriteWav(other, samples, 44100);
    WriteText(dir / "data/prefs.json",
              nlohmann::json{{"string", {{"SELECTED_SONG", other}}}, {"int", {{"BEST_SCORE", score}}}}.dump());
    auto third = LoseOnce(dir, "third");
    bests = Records(third, "score", "song-best");
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_EQ(bests[0]["args"][0], other);
    EXPECT_EQ(bests[0]["args"][2], true);
    file = nlohmann::json::parse(ReadText(dir / "data/SongBests.json"));
    EXPECT_EQ(file["Bests"][song], score) << "the first song keeps its best";
}
