#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "E2E.h"
#include "TempDir.h"

namespace fs = std::filesystem;

// The list as a player sees it (the layout trace) names each song by the text its entry shows
// first: the title tag another program wrote, else the file name without its extension; the
// library file keeps the four fields every song has first, in their order, for a reader that
// knows those alone.
TEST(SongTitlesE2E, TheLayoutTraceNamesEntriesByTheirTitlesAndTheLibraryFileKeepsItsFourFieldsFirst) {
    TempDir dir;
    fs::create_directories(dir / "music");
    MakeSong(dir / "music/battle.ogg", Clip::OggVorbis, {"Field Recordings", {}}, {"Battle Music", "Søren Holt"});
    MakeSong(dir / "music/שיר.mp3", Clip::Mp3);
    fs::create_directories(dir / "data");
    WriteText(dir / "data/prefs.json", R"({"int":{"SETTINGS_FLASH_NOTE_SHOWN":1}})");
    const std::string trace = dir / "t.jsonl";
    ASSERT_EQ(RunKestrune("--headless --frames 90 --permission granted --music-dir " + (dir / "music") +
                          " --data-dir " + (dir / "data") + " --trace " + trace),
              0);
    std::set<std::string> names;
    for (const auto& layout : Records(ReadTrace(trace), "ui", "layout"))
        for (const auto& e : layout["args"][2]) names.insert(e["name"].get<std::string>());
    EXPECT_TRUE(names.count("Battle Music"));
    EXPECT_TRUE(names.count("שיר")) << "the file name without its extension";
    EXPECT_FALSE(names.count("battle.ogg"));
    EXPECT_FALSE(names.count("שיר.mp3"));

    const std::string text = ReadText(dir / "data/DeviceLibrary.json");
    const auto at = text.find("\"SongName\":\"battle.ogg\"");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string record = text.substr(at, text.find('}', at) - at);
    std::vector<std::string> keys;
    for (const char* key : {"\"SongName\"", "\"SongPath\"", "\"Album\"", "\"CoverPath\"", "\"Title\"", "\"Artist\""})
        keys.push_back(key);
    size_t last = 0;
    for (const std::string& key : keys) {
        const size_t found = record.find(key);
        ASSERT_NE(found, std::string::npos) << key << " in " << record;
        EXPECT_GE(found, last) << key << " out of order in " << record;
        last = found;
    }
    EXPECT_NE(record.find("\"Title\":\"Battle Music\",\"Artist\":\"Søren Holt\""), std::string::npos) << record;
}
