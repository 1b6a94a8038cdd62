// The real program over a music folder that changes between launches: the saved library follows
// the folder given, and Rescan adds new songs, drops gone ones and never lists a path twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "E2E.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

class LibraryFolder : public ::testing::Test {
protected:
    // A short song of silence with a kick, enough for the tag reader and the decoder.
    std::string Song(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        std::string path = (folder / name).string();
        std::vector<float> samples(22050, 0.0f);
        AddKicks(samples, 22050, {0.2});
        WriteWav(path, samples, 22050);
        return path;
    }
    std::set<std::string> Saved() const {
        std::set<std::string> paths;
        const nlohmann::json saved =
            nlohmann::json::parse(ReadText((dir.path() / "data" / "DeviceLibrary.json").string()));
        for (const auto& record : saved["Collection"]) paths.insert(record["SongPath"].get<std::string>());
        return paths;
    }
    // Runs the game headless over `music` with reading allowed; `script` taps the screen.
    std::vector<nlohmann::json> Launch(const fs::path& music, const std::string& script, double seconds) {
        WriteText(dir / "script.txt", script);
        const fs::path trace = dir.path() / "trace.jsonl";
        fs::remove(trace);
        EXPECT_EQ(RunKestrune("--headless --seed 1 --seconds " + std::to_string(seconds) + " --data-dir " +
                              Quoted(dir.path() / "data") + " --music-dir " + Quoted(music) +
                              " --permission granted --script " + Quoted(dir.path() / "script.txt") + " --trace " +
                              Quoted(trace)),
                  0);
        return ReadTrace(trace.string());
    }
    // The same, started in `cwd` with the music folder named as given (a relative name).
    std::vector<nlohmann::json> LaunchFrom(const fs::path& cwd, const std::string& music) {
        const fs::path trace = dir.path() / "trace.jsonl";
        fs::remove(trace);
        const char* bin = std::getenv("KESTRUNE_BIN");
        EXPECT_EQ(CaptureCommand("cd " + Quoted(cwd) + " && " + Quoted(fs::absolute(bin ? bin : "./kestrune")) +
                                 " --headless --seed 1 --seconds 1 --data-dir " + Quoted(dir.path() / "data") +
                                 " --music-dir " + Quoted(music) + " --permission granted --trace " + Quoted(trace) +
                                 " >/dev/null 2>&1")
                      .status,
                  0);
        return ReadTrace(trace.string());
    }
    static std::vector<int> Counts(const std::vector<nlohmann::json>& trace, const char* name, int arg) {
        std::vector<int> out;
        for (const auto& r : Records(trace, "library", name)) out.push_back(r["args"][arg].get<int>());
        return out;
    }
    TempDir dir;
};

// Where the Rescan control lies, as fractions of the screen.
const char* kTapRescan = " tap 0.843 0.036\n";
}  // namespace

TEST_F(LibraryFolder, AnotherFolderReplacesTheSavedSongsAndTwoRescansKeepEachPathOnce) {
    const fs::path first = dir.path() / "First";
    const fs::path second = dir.path() / "Second";
    // Every library holds the built-in song's copy in the data folder too.
    const std::string builtIn = (dir.path() / "data" / "Kelpwater - Duskline.mp3").string();
    std::string a = Song(first, "a.wav");
    std::string b = Song(first, "b.wav");
    Launch(first, "", 2.0);
    ASSERT_EQ(Saved(), (std::set<std::string>{a, b, builtIn}));

    // The next launch reads another folder: only its songs are listed and saved.
    std::string c = Song(second, "c.wav");
    std::string d = Song(second, "d.wav");
    std::string e = Song(second / "deeper", "e.wav");
    std::vector<nlohmann::json> trace = Launch(second, std::string("2.0") + kTapRescan + "3.0" + kTapRescan, 4.5);
    EXPECT_EQ(Saved(), (std::set<std::string>{c, d, e, builtIn}));
    const auto shown = Records(trace, "library", "shown");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["args"][0], 4);
    // Two Rescans of an unchanged folder: nothing added, nothing dropped, nothing shown twice.
    EXPECT_EQ(Counts(trace, "rescanned", 0), (std::vector<int>{0, 0}));
    EXPECT_EQ(Counts(trace, "rescanned", 1), (std::vector<int>{0, 0}));
    EXPECT_EQ(Records(trace, "log", "error").size(), 0u);

    // Songs added and removed between launches: a Rescan lists the new one, the gone one is
    // left out and the library file follows.
    fs::remove(d);
    std::string f = Song(second, "f.wav");
    trace = Launch(second, std::string("2.0") + kTapRescan + "3.0" + kTapRescan, 4.5);
    EXPECT_EQ(Counts(trace, "rescanned", 0), (std::vector<int>{1, 0}));
    EXPECT_EQ(Saved(), (std::set<std::string>{c, e, f, builtIn}));
    const auto shownAgain = Records(trace, "library", "shown");
    ASSERT_FALSE(shownAgain.empty());
    EXPECT_EQ(shownAgain.back()["args"][0], 4);
}

// "--music-dir ." names the folder by its full path: the library stores full paths, and the next
// launches, given the folder as "./" or from a sibling as "../First/", read the saved library
// instead of scanning again.
TEST_F(LibraryFolder, AFolderGivenByARelativeNameIsStoredByItsFullNameAndNotScannedAgain) {
    const fs::path first = dir.path() / "First";
    const std::string builtIn = (dir.path() / "data" / "Kelpwater - Duskline.mp3").string();
    std::string a = Song(first, "a.wav");
    std::string b = Song(first / "deeper", "b.wav");
    fs::create_directories(dir.path() / "Sibling");
    auto scans = [](const std::vector<nlohmann::json>& trace) {
        std::vector<std::string> seen;
        // The list says "Scanning…" while it loads either way; a scan goes on to read tags.
        for (const auto& r : Records(trace, "library", "progress"))
            if (r["args"][0].get<std::string>().rfind("Reading tags", 0) == 0) seen.push_back(r["args"][0]);
        for (const auto& r : Records(trace, "log", "info")) {
            const std::string text = r["args"][0].get<std::string>();
            if (text.find("reading") != std::string::npos) seen.push_back(text);
        }
        return seen;
    };
    EXPECT_FALSE(scans(LaunchFrom(first, ".")).empty());
    ASSERT_EQ(Saved(), (std::set<std::string>{a, b, builtIn}));
    EXPECT_EQ(scans(LaunchFrom(first, "./")), std::vector<std::string>{});
    EXPECT_EQ(scans(LaunchFrom(dir.path() / "Sibling", "../First/")), std::vector<std::string>{});
    EXPECT_EQ(Saved(), (std::set<std::string>{a, b, builtIn}));
}

// Without the permission the data folder is read: "--data-dir ." is likewise one folder.
TEST_F(LibraryFolder, ADataFolderGivenAsDotIsNotScannedAgain) {
    const fs::path data = dir.path() / "data";
    std::string a = Song(data, "a.wav");
    const char* bin = std::getenv("KESTRUNE_BIN");
    const fs::path trace = dir.path() / "trace.jsonl";
    std::vector<size_t> tagReads;
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(CaptureCommand("cd " + Quoted(data) + " && " + Quoted(fs::absolute(bin ? bin : "./kestrune")) +
                                 " --headless --seconds 1 --data-dir . --permission denied --trace " + Quoted(trace) +
                                 " >/dev/null 2>&1")
                      .status,
                  0);
        size_t reads = 0;
        for (const auto& r : Records(ReadTrace(trace.string()), "library", "progress"))
            reads += r["args"][0].get<std::string>().rfind("Reading tags", 0) == 0;
        tagReads.push_back(reads);
    }
    EXPECT_GT(tagReads[0], 0u);
    EXPECT_EQ(tagReads[1], 0u);
    EXPECT_EQ(Saved(), (std::set<std::string>{a, (data / "Kelpwater - Duskline.mp3").string()}));
}
