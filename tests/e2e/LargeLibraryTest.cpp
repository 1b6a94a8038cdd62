// A large music folder end to end: 10,000 songs in 2,000 folders under names in many scripts,
// with file names at the length limit and paths of several thousand bytes, scanned by the real
// binary, then listed, scrolled, picked and played on the song screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "E2E.h"
#include "MusicTree.h"
#include "TempDir.h"
#include "libraryui/SongListView.h"

namespace fs = std::filesystem;

namespace {
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::vector<nlohmann::json> Collection(const fs::path& file) {
    return nlohmann::json::parse(ReadText(file.string()))["Collection"].get<std::vector<nlohmann::json>>();
}
}  // namespace

class LargeLibrary : public ::testing::Test {
protected:
    // One tree and one first scan for the whole suite.
    static void SetUpTestSuite() {
        dir = new TempDir;
        tree = new MusicTree(MakeMusicTree(Music(), dir->path() / "clips"));
        first = new Captured(Scan());
    }
    static void TearDownTestSuite() {
        delete first;
        delete tree;
        delete dir;
    }
    // The music folder's own name has spaces and letters outside ASCII too.
    static fs::path Music() { return dir->path() / "Música ♪ Library"; }
    static fs::path Data() { return dir->path() / "data"; }
    static Captured Scan() {
        return CaptureKestrune("library scan --data-dir " + Quoted(Data()) + " --music-dir " + Quoted(Music()) +
                               " --permission granted");
    }

    static TempDir* dir;
    static MusicTree* tree;
    static Captured* first;
};
TempDir* LargeLibrary::dir = nullptr;
MusicTree* LargeLibrary::tree = nullptr;
Captured* LargeLibrary::first = nullptr;

// Every song is listed once under its exact bytes (both spellings of an accented name, names of
// 255 bytes, the deepest paths), the junk named as songs is counted as failed, the library file
// holds the printed records in order, the covers give one thumbnail per distinct clip, and the
// next launch loads the same library from the file.
TEST_F(LargeLibrary, TheScanListsEverySongByteForByteAndTheNextLaunchLoadsIt) {
    ASSERT_EQ(first->status, 0);
    ASSERT_GE(tree->longestName, 255u);
    ASSERT_GT(tree->longestPath, 3000u);
    std::vector<nlohmann::json> lines = first->Lines();
    ASSERT_FALSE(lines.empty());
    const nlohmann::json summary = lines.back();
    lines.pop_back();
    EXPECT_EQ(summary["records"], tree->songs.size() + 1) << "the tree's songs and the built-in one";
    EXPECT_EQ(summary["failed"], tree->unreadable.size());
    const std::vector<nlohmann::json> all = lines;
    // The built-in song's copy comes last.
    ASSERT_EQ(lines.back()["SongPath"], (Data() / "Kelpwater - Duskline.mp3").string());
    lines.pop_back();

    const std::set<std::string> expected(tree->songs.begin(), tree->songs.end());
    ASSERT_EQ(expected.size(), tree->songs.size());
    std::set<std::string> listed, covers, albums;
    for (const nlohmann::json& r : lines) {
        const std::string path = r["SongPath"].get<std::string>();
        ASSERT_TRUE(expected.count(path)) << "not a song of the tree: " << path;
        EXPECT_TRUE(listed.insert(path).second) << "listed twice: " << path;
        EXPECT_EQ(r["SongName"], fs::path(path).filename().string());
        albums.insert(r["Album"].get<std::string>());
        if (const std::string cover = r["CoverPath"]; !cover.empty()) covers.insert(cover);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(albums, tree->albums);
    EXPECT_EQ(covers.size(), tree->coveredContents);
    for (const std::string& cover : covers) {
        EXPECT_EQ(fs::path(cover).parent_path(), Data() / "Thumbnails");
        EXPECT_TRUE(fs::is_regular_file(cover)) << cover;
    }

    const std::vector<nlohmann::json> saved = Collection(Data() / "DeviceLibrary.json");
    ASSERT_EQ(saved.size(), all.size());
    for (size_t i = 0; i < saved.size(); ++i) ASSERT_EQ(saved[i], all[i]) << i;

    Captured second = Scan();
    ASSERT_EQ(second.status, 0);
    std::vector<nlohmann::json> again = second.Lines();
    EXPECT_EQ(again.back()["records"], tree->songs.size() + 1);
    EXPECT_EQ(again.back()["failed"], 0);
    again.pop_back();
    EXPECT_EQ(again, all);
}

// The first scene over the saved library: all entries listed; ten drags scroll the list down,
// a tap picks the entry then under the finger, Play starts the run, which plays that song by
// its file:// location, byte for byte.
TEST_F(LargeLibrary, TheScreenScrollsToASongThatIsSelectedAndPlayed) {
    ASSERT_EQ(first->status, 0);
    const std::vector<nlohmann::json> library = Collection(Data() / "DeviceLibrary.json");
    ASSERT_EQ(library.size(), tree->songs.size() + 1) << "the tree's songs and the built-in one";

    // Canvas units (1920 high; the headless screen shows it at half size): entries are 168 high
    // and 180 apart, the first one's top 264 below the screen's top. Each drag lifts the content
    // by 0.65 of the screen's height. The list is in name order (the order's own tests are the
    // screen's); the view tells which song that puts under the finger.
    constexpr int kDrags = 10;
    constexpr double kDragFrom = 0.775, kDragTo = 0.125, kTapAt = 0.5;
    const double scrolled = kDrags * (kDragFrom - kDragTo) * 1920.0;
    const double intoList = kTapAt * 1920.0 + scrolled - 264.0;
    const size_t entry = static_cast<size_t>(intoList / 180.0);
    ASSERT_LT(std::fmod(intoList, 180.0), 150.0) << "the tap would fall between entries";
    libraryui::SongListView byName;
    for (const auto& record : library)
        byName.Add(record["SongName"].get<std::string>(), record["Album"].get<std::string>());
    const std::string song = library.at(byName.Visible().at(entry))["SongPath"].get<std::string>();

    std::string script;
    double t = 2.0;
    for (int i = 0; i < kDrags; ++i, t += 0.2) {
        script += std::to_string(t) + " down 0.5 " + std::to_string(kDragFrom) + "\n";
        script += std::to_string(t + 0.05) + " move 0.5 " + std::to_string(kDragTo) + "\n";
        script += std::to_string(t + 0.1) + " up\n";
    }
    script += std::to_string(t + 0.5) + " tap 0.5 " + std::to_string(kTapAt) + "\n";
    script += std::to_string(t + 1.5) + " tap 0.5 0.852\n";  // Play, in the bar over the banner strip
    WriteText(*dir / "script.txt", script);
    const fs::path trace = dir->path() / "screen.jsonl";
    ASSERT_EQ(RunKestrune("--headless --seed 3 --seconds " + std::to_string(t + 5.0) + " --data-dir " + Quoted(Data()) +
                          " --music-dir " + Quoted(Music()) + " --permission granted --script " +
                          Quoted(dir->path() / "script.txt") + " --trace " + Quoted(trace)),
              0);
    const std::vector<nlohmann::json> records = ReadTrace(trace.string());

    const auto shown = Records(records, "library", "shown");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()["args"][0], library.size());
    const auto selected = Records(records, "library", "selected");
    ASSERT_EQ(selected.size(), 1u) << "only the tap selects; the drags do not";
    EXPECT_EQ(selected[0]["args"][0], song);
    const auto loads = Records(records, "audio", "load");
    bool played = false;
    for (const auto& load : loads)
        if (load["args"][0] == "file://" + song) played = load["args"][1] == "ok";
    EXPECT_TRUE(played) << "the run did not load file://" << song;
    EXPECT_EQ(Records(records, "log", "error").size(), 0u);
}
