#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "E2E.h"
#include "TempDir.h"

// Every screen laid out at the window shapes players use, read from the trace's `ui` `layout`
// records of headless runs given that screen size: whatever is tappable lies inside the
// window, overlaps nothing else that is tappable, and stays clear of the banner.
namespace {
struct Shape {
    int width, height;
};
const Shape kShapes[] = {{540, 960}, {1080, 2400}, {1280, 720}, {1920, 1080}, {800, 600}, {2560, 1080}};

std::string Name(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

struct Box {
    std::string name;
    int x, y, w, h;
};

std::vector<Box> Boxes(const nlohmann::json& record) {
    std::vector<Box> out;
    for (const auto& e : record["args"][2]) {
        const auto& r = e["rect"];
        out.push_back(
            {e["name"].get<std::string>(), r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()});
    }
    return out;
}

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Checks every layout record of a trace and returns the names seen in any of them.
std::set<std::string> CheckLayouts(const std::vector<nlohmann::json>& trace, const Shape& shape) {
    std::set<std::string> seen;
    auto layouts = Records(trace, "ui", "layout");
    EXPECT_FALSE(layouts.empty()) << "no layout record";
    for (const auto& record : layouts) {
        SCOPED_TRACE("frame " + std::to_string(record["frame"].get<long long>()));
        EXPECT_EQ(record["args"][0], shape.width);
        EXPECT_EQ(record["args"][1], shape.height);
        std::vector<Box> boxes = Boxes(record);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            seen.insert(a.name);
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= shape.width && a.y + a.h <= shape.height && a.w > 0 &&
                        a.h > 0)
                << a.name << " lies outside the window";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(a, boxes[j])) << a.name << " overlaps " << boxes[j].name;
        }
    }
    return seen;
}

// The last layout record at or before a frame.
nlohmann::json LayoutAt(const std::vector<nlohmann::json>& trace, long long frame) {
    nlohmann::json last;
    for (const auto& r : Records(trace, "ui", "layout"))
        if (r["frame"].get<long long>() <= frame) last = r;
    return last;
}

// A music folder of songs named Song 01 ... Song N (one second of quiet noise each).
std::string MakeMusic(const TempDir& dir, int count) {
    std::string music = dir / "music";
    std::filesystem::create_directories(music);
    std::vector<float> samples(44100, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.01f * static_cast<float>((i * 7919) % 13) / 13.0f;
    for (int k = 1; k <= count; ++k) {
        std::string name = std::string("Song ") + (k < 10 ? "0" : "") + std::to_string(k) + ".wav";
        WriteWav(music + "/" + name, samples, 44100);
    }
    return music;
}

// A data folder whose player has seen the flashing note already.
std::string SeenNote(const TempDir& dir, const std::string& name) {
    std::string data = dir / name;
    std::filesystem::create_directories(data);
    WriteText(data + "/prefs.json", R"({"int":{"SETTINGS_FLASH_NOTE_SHOWN":1},"float":{},"string":{}})");
    return data;
}

std::vector<nlohmann::json> Headless(const std::string& args, const Shape& shape, const TempDir& dir,
                                     const std::string& tag) {
    std::string trace = dir / (tag + ".jsonl");
    int status = RunKestrune("--headless --window " + Name(shape) + " --trace " + trace + " " + args);
    EXPECT_EQ(status, 0) << tag;
    return ReadTrace(trace);
}
}  // namespace

TEST(LayoutE2E, EveryScreenFitsEveryShapeWithoutOverlapsOrAnythingUnderTheBanner) {
    TempDir dir;
    const std::string music = MakeMusic(dir, 14);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        // The song list: its first rows, Settings, Rescan and the banner (Play is off until a
        // song is picked, so it is not listed).
        auto trace = Headless("--frames 120 --permission granted --music-dir " + music + " --data-dir " +
                                  SeenNote(dir, "list" + Name(shape)),
                              shape, dir, "list" + Name(shape));
        auto seen = CheckLayouts(trace, shape);
        for (const char* name : {"Settings", "Rescan", "banner", "Song 01"})
            EXPECT_TRUE(seen.count(name)) << name << " never shown";
        // Landscape and tall screens show at least as many rows as the portrait reference.
        auto last = Boxes(LayoutAt(trace, 120));
        // In title order the built-in song's entry ("Kelpwater - Duskline") comes first.
        auto rows = std::count_if(last.begin(), last.end(), [](const Box& b) {
            return b.name.rfind("Song ", 0) == 0 || b.name.rfind("Kelpwater", 0) == 0;
        });
        EXPECT_GE(rows, 7) << "rows of the list on screen";

        // The settings panel (the volumes start at 100%, so only their − steps are on) and the
        // flashing note, over their preview backgrounds.
        seen = CheckLayouts(Headless("--scene SettingsPreview --frames 30 --data-dir " + (dir / ("s" + Name(shape))),
                                     shape, dir, "settings" + Name(shape)),
                            shape);
        for (const char* name : {"Close", "Music volume down", "Effects volume down", "Full screen", "Reduce flashing"})
            EXPECT_TRUE(seen.count(name)) << name << " never shown";
        seen = CheckLayouts(Headless("--scene FlashNotePreview --frames 30 --data-dir " + (dir / ("n" + Name(shape))),
                                     shape, dir, "note" + Name(shape)),
                            shape);
        for (const char* name : {"OK", "Settings"}) EXPECT_TRUE(seen.count(name)) << name << " never shown";

        // A run from its start menu to the game-over menu.
        seen = CheckLayouts(Headless("--scene Tunnel --seed 5 --autoplay-lose-after 2 --frames 1100 --data-dir " +
                                         (dir / ("r" + Name(shape))),
                                     shape, dir, "run" + Name(shape)),
                            shape);
        for (const char* name : {"RESTART", "SONGS", "banner"}) EXPECT_TRUE(seen.count(name)) << name << " never shown";
        // The build sets no rating or more-games page, so neither button is there.
        EXPECT_FALSE(seen.count("RATE"));
        EXPECT_FALSE(seen.count("MORE GAMES"));

        // The pause panel over a run: a tap ends the intro, a second starts the run, P pauses.
        const std::string pause = dir / ("pause" + Name(shape) + ".txt");
        WriteText(pause, "3.0 tap 0.5 0.5\n4.0 tap 0.5 0.5\n5.0 key pause\n");
        seen = CheckLayouts(Headless("--scene Tunnel --seed 4 --frames 360 --script " + pause + " --data-dir " +
                                         (dir / ("p" + Name(shape))),
                                     shape, dir, "pause" + Name(shape)),
                            shape);
        for (const char* name : {"Resume", "Songs", "banner"}) EXPECT_TRUE(seen.count(name)) << name << " never shown";
    }
}

// The rows of the song list a player sees at once, at the six shapes players use (the figures go
// to the test's output), and in a wide window the selected song's panel with Play beside them.
TEST(LayoutE2E, TheListShowsEnoughRowsAtEveryShapeAndAWideWindowHasThePanelBesideIt) {
    TempDir dir;
    const std::string music = MakeMusic(dir, 30);
    struct Want {
        Shape shape;
        int rows;
        bool wide;
        // Where a tap lands on the first row (of the window's height).
        const char* tapY;
    };
    const Want wants[] = {{{540, 960}, 7, false, "0.17"},   {{1280, 720}, 7, true, "0.2"},
                          {{2560, 1080}, 10, true, "0.14"}, {{2000, 600}, 6, true, "0.24"},
                          {{900, 500}, 4, true, "0.28"},    {{1080, 1920}, 7, false, "0.18"}};
    for (const Want& want : wants) {
        SCOPED_TRACE(Name(want.shape));
        // A tap on the first song selects it, so Play is on (and listed) in either layout.
        const std::string tap = dir / ("tap" + Name(want.shape) + ".txt");
        WriteText(tap, "1.0 tap 0.3 " + std::string(want.tapY) + "\n");
        auto trace = Headless("--frames 120 --permission granted --music-dir " + music + " --script " + tap +
                                  " --data-dir " + SeenNote(dir, "rows" + Name(want.shape)),
                              want.shape, dir, "rows" + Name(want.shape));
        CheckLayouts(trace, want.shape);
        auto boxes = Boxes(LayoutAt(trace, 120));
        std::vector<Box> rows;
        for (const Box& b : boxes)
            if (b.name.rfind("Song ", 0) == 0 || b.name.rfind("Kelpwater", 0) == 0) rows.push_back(b);
        ASSERT_FALSE(rows.empty());
        int full = 0;
        const int rowHeight =
            std::max_element(rows.begin(), rows.end(), [](const Box& a, const Box& b) { return a.h < b.h; })->h;
        for (const Box& b : rows) full += b.h >= rowHeight - 1 ? 1 : 0;
        std::cout << "rows visible at " << Name(want.shape) << ": " << full << " whole, " << rows.size()
                  << " in part or whole, " << rowHeight << " px each\n";
        EXPECT_GE(full, want.rows);
        auto play = std::find_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.name == "Play"; });
        ASSERT_NE(play, boxes.end()) << "Play is on once a song is picked";
        if (want.wide) {
            for (const Box& b : rows) EXPECT_LE(b.x + b.w, play->x) << "the panel with Play lies right of the list";
        } else {
            for (const Box& b : rows) EXPECT_LE(b.y + b.h, play->y) << "the Play bar lies below the list";
        }
    }
}

// A data folder's settings that give the two pages bring their buttons back, laid out with the
// rest at the narrowest and the widest shape.
TEST(LayoutE2E, RateAndMoreGamesShowWhereTheirPagesAreSet) {
    TempDir dir;
    for (const Shape& shape : {Shape{540, 960}, Shape{2560, 1080}}) {
        SCOPED_TRACE(Name(shape));
        const std::string data = dir / ("pages" + Name(shape));
        std::filesystem::create_directories(data);
        WriteText(data + "/settings.json",
                  R"({"rate.androidUrl": "https://rate.test/a", "moreGames.otherUrl": "https://games.test/o"})");
        auto seen =
            CheckLayouts(Headless("--scene Tunnel --seed 5 --autoplay-lose-after 2 --frames 1100 --data-dir " + data,
                                  shape, dir, "pages" + Name(shape)),
                         shape);
        for (const char* name : {"RESTART", "RATE", "MORE GAMES", "SONGS"})
            EXPECT_TRUE(seen.count(name)) << name << " never shown";
    }
}
