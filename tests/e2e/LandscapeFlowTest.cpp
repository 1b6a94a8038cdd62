#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "E2E.h"
#include "TempDir.h"
#include "Windowed.h"

// The whole loop in a 1280 × 720 window on the frame clock, driven only by taps at the centres
// of the elements the trace's layout records show: pick a song, Play, the run plays that song,
// it is lost, Songs, and the list comes back with that song highlighted. Each step's tap is
// found in the trace of a run that ends just after the step before; the frame clock makes every
// run repeat the earlier ones frame for frame.
namespace {
struct Found {
    long long frame = 0;
    double x = 0, y = 0;
    int rect[4] = {0, 0, 0, 0};
};

// The element in the layout in force at a frame, or else in the first later layout that lists
// it, with that layout's frame (or `from`, when it was already shown) and its centre.
std::optional<Found> FirstShown(const std::vector<nlohmann::json>& trace, const std::string& name, long long from = 0) {
    auto layouts = Records(trace, "ui", "layout");
    size_t first = 0;
    for (size_t i = 0; i < layouts.size(); ++i)
        if (layouts[i]["frame"].get<long long>() <= from) first = i;
    for (size_t i = first; i < layouts.size(); ++i) {
        const auto& r = layouts[i];
        for (const auto& e : r["args"][2])
            if (e["name"] == name) {
                Found f;
                f.frame = std::max(from, r["frame"].get<long long>());
                for (int k = 0; k < 4; ++k) f.rect[k] = e["rect"][k].get<int>();
                f.x = (f.rect[0] + f.rect[2] / 2.0) / r["args"][0].get<double>();
                f.y = (f.rect[1] + f.rect[3] / 2.0) / r["args"][1].get<double>();
                return f;
            }
    }
    return std::nullopt;
}

// The frame of the first record of a kind and name (with that first argument) from a frame on.
long long FirstFrame(const std::vector<nlohmann::json>& trace, const std::string& kind, const std::string& name,
                     const nlohmann::json& firstArg = nullptr, long long from = 0) {
    for (const auto& r : Records(trace, kind, name))
        if (r["frame"].get<long long>() >= from && (firstArg.is_null() || r["args"][0] == firstArg))
            return r["frame"].get<long long>();
    return -1;
}

// A tap half a second after a frame, at fractions of the window.
std::string TapAfter(long long frame, double x, double y) {
    return std::to_string((static_cast<double>(frame) + 30.0) / 60.0) + " tap " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}

class LandscapeFlow : public ::testing::Test {
protected:
    void SetUp() override {
        music = dir / "music";
        std::filesystem::create_directories(music);
        std::vector<float> samples(3 * 44100);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.02f * std::sin(static_cast<float>(i) * 0.05f);
        for (int k = 1; k <= 12; ++k)
            WriteWav(music + "/Track " + (k < 10 ? "0" : "") + std::to_string(k) + ".wav", samples, 44100);
    }

    // Runs the game from the start with the taps so far, for `frames` frames.
    std::vector<nlohmann::json> Play(const std::string& script, long long frames, const std::string& shot = "") {
        const std::string tag = std::to_string(++runs);
        const std::string data = dir / ("d" + tag);
        std::filesystem::create_directories(data);
        WriteText(data + "/prefs.json", R"({"int":{"SETTINGS_FLASH_NOTE_SHOWN":1},"float":{},"string":{}})");
        WriteText(dir / ("s" + tag + ".txt"), script);
        const std::string trace = dir / ("t" + tag + ".jsonl");
        Outcome run = RunWindowed("--frame-clock --window 1280x720 --seed 4 --permission granted --music-dir " + music +
                                  " --data-dir " + data + " --script " + (dir / ("s" + tag + ".txt")) + " --trace " +
                                  trace + " --frames " + std::to_string(frames) +
                                  (shot.empty() ? "" : " --screenshot f" + std::to_string(frames) + ":" + shot));
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadTrace(trace);
    }

    TempDir dir;
    std::string music;
    int runs = 0;
};
}  // namespace

TEST_F(LandscapeFlow, PickPlayLoseAndComeBackToTheHighlightedSong) {
    REQUIRE_XVFB();
    // On the frame clock the outcome does not depend on speed, so the native runs cover it; its
    // thousands of software-drawn frames, replayed for each step, take hours under an emulator.
    if (std::getenv("KESTRUNE_EMULATED")) GTEST_SKIP() << "too slow under emulation; its frames are the same natively";
    // In name order the built-in song comes first, then Track 01 on: the sixth row.
    const std::string song = "Track 05";
    // The list at rest.
    auto trace = Play("", 120);
    auto entry = FirstShown(trace, song, 60);
    ASSERT_TRUE(entry) << song << " is not on the list in a 1280 x 720 window";
    std::string script = TapAfter(entry->frame, entry->x, entry->y);

    // Picked: Play comes on.
    trace = Play(script, 240);
    const long long picked = FirstFrame(trace, "library", "selected");
    ASSERT_GT(picked, 0) << "the tap did not select a song";
    auto play = FirstShown(trace, "Play", picked);
    ASSERT_TRUE(play) << "Play did not come on";
    script += TapAfter(play->frame, play->x, play->y);

    // Play: the run loads the picked song.
    trace = Play(script, 600);
    const long long loaded = FirstFrame(trace, "scene", "loaded", "Tunnel");
    ASSERT_GT(loaded, 0) << "Play did not start the run";
    bool playsTheSong = false;
    for (const auto& r : Records(trace, "audio", "load"))
        if (r["args"][0].get<std::string>().find(song) != std::string::npos) playsTheSong = true;
    EXPECT_TRUE(playsTheSong) << "the run does not play " << song;
    // The run starts at a tap anywhere once the intro has ended (the whole window is the run's
    // touch area); left alone the player rides straight on into a hole.
    const long long introEnd = FirstFrame(trace, "event", "OnAnimIntroEvent", "end");
    ASSERT_GT(introEnd, 0);
    script += TapAfter(introEnd, 0.5, 0.5);

    trace = Play(script, 2400);
    const long long lost = FirstFrame(trace, "event", "OnAnimFailEvent", "end");
    ASSERT_GT(lost, 0) << "the run was not lost";
    auto songs = FirstShown(trace, "SONGS", lost);
    ASSERT_TRUE(songs) << "no SONGS button after the run";
    script += TapAfter(songs->frame, songs->x, songs->y);

    // Back on the list: the song is on screen, highlighted, and Play is on.
    const std::string shotPath = dir / "back.png";
    const long long end = songs->frame + 150;
    trace = Play(script, end, shotPath);
    ASSERT_GT(FirstFrame(trace, "scene", "loaded", "MusicLibrary", songs->frame), 0)
        << "Songs did not go back to the list";
    auto again = FirstShown(trace, song, end - 5);
    ASSERT_TRUE(again) << song << " is not in view on the list";
    EXPECT_TRUE(FirstShown(trace, "Play", end - 5)) << "Play is off";
    Shot s = Load(shotPath);
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    // The highlighted entry's teal, near its right end, clear of its texts.
    const std::uint8_t* p = s.At(again->rect[0] + again->rect[2] - 12, again->rect[1] + again->rect[3] / 2);
    EXPECT_NEAR(p[0], 30, 12);
    EXPECT_NEAR(p[1], 107, 12);
    EXPECT_NEAR(p[2], 102, 12);
}
