/*
 * Runs the program's "library scan" command over a generated music tree and checks the JSON lines
 * it prints: one line per song, then a summary. The fixture builds the tree anew for each test and
 * keeps the path of every playable copy in a set, which the checks use as the expected answer.
 * Music and data have separate temporary folders, so the built-in song, stored under data, always
 * counts as one record on top of the set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "E2E.h"
#include "TempDir.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {
// An unset variable gives a null pointer, so an empty string is passed on instead.
std::string Assets() {
    const char* bin = std::getenv("KESTRUNE_BIN");
    return engine::Resources::Locate(bin ? bin : "");
}

// Folder names here hold spaces, which the quotes keep in one argument; a path with a single quote
// in it would end the quoting early.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Everything a line of records holds, by path.
std::map<std::string, nlohmann::json> ByPath(const std::vector<nlohmann::json>& lines) {
    std::map<std::string, nlohmann::json> out;
    // The summary has no SongPath and is skipped. Records with the same path collapse into one
    // entry, so a map smaller than the list reveals a duplicate.
    for (const auto& line : lines)
        if (line.contains("SongPath")) out[line["SongPath"].get<std::string>()] = line;
    return out;
}
}  // namespace

// A music folder of a few hundred files: copies of the small effect clips under odd names and
// cases, text files dressed as songs, files of other kinds, and a link back up the tree.
class LibraryScan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string clips[] = {"coin.mp3", "jump.mp3", "fail.mp3"};
        const std::string names[] = {"Song %d.mp3", "TRACK %d.MP3", "ünïcode %d.mp3"};
        for (int folder = 0; folder < 12; ++folder) {
            // Odd folders put their songs one level deeper: "album 1/disc 1", but "album 2"
            // directly.
            fs::path dir = music.path() / ("album " + std::to_string(folder)) / (folder % 2 ? "disc 1" : "");
            fs::create_directories(dir);
            for (int i = 0; i < 20; ++i) {
                char name[64];
                std::snprintf(name, sizeof name, names[i % 3].c_str(), i);
                fs::path song = dir / name;
                // Only three different contents exist among the 240 copies, so records can be told
                // apart by path alone.
                fs::copy_file(Assets() + "/audio/" + clips[(folder + i) % 3], song);
                songs.insert(song.string());
            }
            // These have a song's extension but no audio, so they must count as failed; the three
            // files after them must count as neither songs nor failures.
            for (int j = 0; j < 3; ++j)
                WriteText((dir / ("broken " + std::to_string(j) + ".mp3")).string(), "no audio");
            WriteText((dir / "cover.jpg").string(), "jpeg");
            WriteText((dir / "notes.mp3.bak").string(), "x");
            WriteText((dir / "voice.opus").string(), "x");
        }
        // A scan that followed this link would meet the same songs again under longer paths.
        fs::create_directory_symlink(music.path(), music.path() / "album 0" / "loop");
    }
    TempDir music;
    TempDir data;
    std::set<std::string> songs;
};

TEST_F(LibraryScan, AGrantedScanListsEveryReadableSongOnceAndCountsTheBrokenOnes) {
    Captured run = CaptureKestrune("library scan --data-dir " + Quoted(data.path().string()) + " --music-dir " +
                                   Quoted(music.path().string()) + " --permission granted");
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<nlohmann::json> lines = run.Lines();
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& summary = lines.back();
    EXPECT_EQ(summary["records"], songs.size() + 1) << "the songs and the built-in one";
    // 12 folders with 3 broken files each.
    EXPECT_EQ(summary["failed"], 36);
    EXPECT_GE(summary["seconds"].get<double>(), 0.0);

    lines.pop_back();
    // Copied after the summary is dropped but with the built-in song still last, to be compared
    // with the saved file below.
    const std::vector<nlohmann::json> all = lines;
    ASSERT_EQ(lines.back()["SongPath"], data / "Kelpwater - Duskline.mp3");
    lines.pop_back();
    ASSERT_EQ(lines.size(), songs.size());
    std::map<std::string, nlohmann::json> records = ByPath(lines);
    ASSERT_EQ(records.size(), songs.size());
    for (const std::string& song : songs) {
        ASSERT_TRUE(records.count(song)) << song;
        const nlohmann::json& r = records[song];
        EXPECT_EQ(r["SongName"], fs::path(song).filename().string());
        EXPECT_EQ(r["Album"], "");
        EXPECT_EQ(r["CoverPath"], "");
        EXPECT_EQ(r["Title"], "");
        EXPECT_EQ(r["Artist"], "");
        // SongPath and the five fields checked above, nothing else.
        EXPECT_EQ(r.size(), 6u);
    }
    // The library file lists the same records, in the printed order.
    nlohmann::json saved = nlohmann::json::parse(ReadText(data / "DeviceLibrary.json"));
    ASSERT_EQ(saved["Collection"].size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(saved["Collection"][i], all[i]);
    EXPECT_TRUE(fs::exists(data / "Kelpwater - Duskline.mp3"));

    // A second scan loads the saved library: the same records, nothing failing.
    fs::remove(fs::path(*songs.begin()));
    Captured again = CaptureKestrune("library scan --data-dir " + Quoted(data.path().string()) + " --music-dir " +
                                     Quoted(music.path().string()) + " --permission granted");
    ASSERT_EQ(again.status, 0);
    std::vector<nlohmann::json> second = again.Lines();
    // The set still holds the deleted path: 240 - 1 songs and the built-in one make 240 again.
    EXPECT_EQ(second.back()["records"], songs.size());
    // The broken files are still in the folder; a count of 0 shows they were not tried again.
    EXPECT_EQ(second.back()["failed"], 0);
    EXPECT_FALSE(ByPath(second).count(*songs.begin()));
}

// No permission option is given here, which must act like a refusal: the music folder is named,
// yet none of its songs are listed.
TEST_F(LibraryScan, WithoutThePermissionOnlyTheDataFolderIsRead) {
    Captured run = CaptureKestrune("library scan --data-dir " + Quoted(data.path().string()) + " --music-dir " +
                                   Quoted(music.path().string()));
    ASSERT_EQ(run.status, 0);
    std::vector<nlohmann::json> lines = run.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["SongName"], "Kelpwater - Duskline.mp3");
    EXPECT_EQ(lines[0]["SongPath"], data / "Kelpwater - Duskline.mp3");
    EXPECT_EQ(lines[1]["records"], 1);
    EXPECT_EQ(lines[1]["failed"], 0);
}

TEST_F(LibraryScan, EveryRunTakesTheMusicFolderAndThePermission) {
    EXPECT_EQ(RunKestrune("--headless --frames 3 --data-dir " + Quoted(data.path().string()) + " --music-dir " +
                          Quoted(music.path().string()) + " --permission denied"),
              0);
    // An unknown permission value and an option the scan does not take both end with status 2.
    EXPECT_EQ(RunKestrune("--headless --frames 3 --permission sometimes"), 2);
    EXPECT_EQ(RunKestrune("library scan --frames 3"), 2);
}
