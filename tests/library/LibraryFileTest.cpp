/*
 * Checks how the library file is written and how it is read back, using a real file in a temporary
 * data folder. Records go out through the asynchronous save, which is waited for, and then a test
 * compares the raw text or loads the file and compares record by record. Other tests write the
 * file by hand to see what loading makes of damaged or unusual input. The file's path follows the
 * application's data folder, which the fixture sets anew before each test.
 */
#include <filesystem>

#include "LibraryFixture.h"
#include "library/MetadataDAL.h"

using namespace library;

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {
// An album or cover left out is absent, not empty. Equals tells the two apart, so expectations for
// records that went through the file spell out "" instead.
Metadata Song(std::optional<std::string> name, std::optional<std::string> path, std::optional<std::string> album = {},
              std::optional<std::string> cover = {}) {
    return Metadata{std::move(name), std::move(path), std::move(album), std::move(cover), std::nullopt, std::nullopt};
}

// The size check is an ASSERT so that a shorter list ends the helper before the loop can index
// past it. It leaves only the helper: the calling test goes on.
void ExpectSameRecords(const std::vector<Metadata>& got, const std::vector<Metadata>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i].Equals(want[i])) << "record " << i;
}

class LibraryFile : public LibraryTest {
protected:
    // Waits for the save to end, so the file can be read right after. A failed save throws from
    // here and fails the test.
    void Save(const std::vector<Metadata>& records) { Await(MetadataDAL::SaveMetadatas(records)); }
    std::string FileText() const { return ReadText(MetadataDAL::FullPath()); }
};
}  // namespace

TEST_F(LibraryFile, IsCompactUtf8WithKeysInOrderAndEscapedTexts) {
    // The first song's cover is absent and the second's album is empty, yet both must come out as
    // "".
    Save({Song("Say \"Hi\".mp3", "/m/Ünïcødé/back\\slash/Say \"Hi\".mp3", "Ålbum 東京", std::nullopt),
          Song("tab\there.ogg", "/m/tab\there.ogg", "", "/d/Thumbnails/0123.jpeg")});
    EXPECT_EQ(FileText(),
              "{\"Collection\":["
              "{\"SongName\":\"Say \\\"Hi\\\".mp3\",\"SongPath\":\"/m/Ünïcødé/back\\\\slash/Say \\\"Hi\\\".mp3\","
              "\"Album\":\"Ålbum 東京\",\"CoverPath\":\"\"},"
              "{\"SongName\":\"tab\\there.ogg\",\"SongPath\":\"/m/tab\\there.ogg\",\"Album\":\"\","
              "\"CoverPath\":\"/d/Thumbnails/0123.jpeg\"}]}");
    EXPECT_EQ(MetadataDAL::FullPath(), (data.path() / "DeviceLibrary.json").string());
    EXPECT_TRUE(Logged(LogLevel::Info, "MetadataDAK: Saving metadata"));
}

TEST_F(LibraryFile, PathsWithQuotesBackslashesAndNonAsciiSurviveARoundTrip) {
    std::vector<Metadata> records = {
        Song("a\"b\\c.flac", "/m/\"q\"/\\\\server\\share/a\"b\\c.flac", "Ålbum \"x\"", "/t/é.jpeg"),
        Song("日本語.mp3", "/m/日本語/日本語.mp3", "アルバム", "/t/2.jpeg"),
    };
    Save(records);
    auto loaded = MetadataDAL::LoadMetadatas();
    ASSERT_TRUE(loaded);
    ExpectSameRecords(*loaded, records);
}

TEST_F(LibraryFile, AbsentTextsAreWrittenEmptyAndReadBackEmpty) {
    Save({Song("a.mp3", "/m/a.mp3", std::nullopt, std::nullopt)});
    EXPECT_NE(FileText().find("\"Album\":\"\",\"CoverPath\":\"\""), std::string::npos);
    auto loaded = MetadataDAL::LoadMetadatas();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    const Metadata& m = loaded->front();
    EXPECT_EQ(m.Album, std::optional<std::string>(""));
    EXPECT_EQ(m.CoverPath, std::optional<std::string>(""));
    // Only an absent or empty name or path makes a record corrupted, so the emptied album and
    // cover do no harm.
    EXPECT_FALSE(m.Corrupted());
    // Read back empty, no longer absent: the same song, but not the same record by Equals.
    EXPECT_FALSE(m.Equals(Song("a.mp3", "/m/a.mp3")));
    EXPECT_TRUE(m.Equals(Song("a.mp3", "/m/a.mp3", "", "")));
}

TEST_F(LibraryFile, NoFileGivesNothingAndAnEmptyLibraryGivesAnEmptyArray) {
    EXPECT_FALSE(MetadataDAL::SaveExists());
    EXPECT_FALSE(MetadataDAL::LoadMetadatas().has_value());
    Save({});
    EXPECT_TRUE(MetadataDAL::SaveExists());
    EXPECT_EQ(FileText(), "{\"Collection\":[]}");
    auto loaded = MetadataDAL::LoadMetadatas();
    // An empty library is a value holding no records, not nullopt, so a caller can tell it from a
    // missing file.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->empty());
}

TEST_F(LibraryFile, LoadKeepsCorruptedRecordsIgnoresOtherKeysAndLeavesMissingKeysAbsent) {
    // The text starts with a UTF-8 byte order mark, which loading has to skip. The record with the
    // empty name is corrupted but kept, "Version" and "Extra" are ignored, and {} becomes a record
    // with every field absent.
    WriteText(MetadataDAL::FullPath(),
              "\xEF\xBB\xBF{\"Version\":3,\"Collection\":[{\"SongName\":\"\",\"SongPath\":\"/m/x.mp3\",\"Album\":\"\","
              "\"CoverPath\":\"\"},{\"SongPath\":\"/m/y.mp3\",\"Extra\":[1,2]},{}]}");
    auto loaded = MetadataDAL::LoadMetadatas();
    ASSERT_TRUE(loaded);
    ExpectSameRecords(*loaded, {Song("", "/m/x.mp3", "", ""), Song(std::nullopt, "/m/y.mp3"), Metadata{}});
}

TEST_F(LibraryFile, AFileThatCannotBeReadOrParsedIsLoggedAndTreatedAsMissing) {
    // Some texts are not complete JSON; others are valid JSON of the wrong shape, such as a number
    // for a name. One bad record rejects the whole file, whereas saving leaves out just the bad
    // record.
    const std::string bad[] = {
        "",
        "not json",
        "{\"Collection\":[{\"SongName\":\"a.mp3\",\"SongPath\":\"/m/a",  // cut short by a crash
        "[]",
        "{\"Collection\":{}}",
        "{\"Collection\":[\"a.mp3\"]}",
        "{\"Collection\":[{\"SongName\":7,\"SongPath\":\"/m/a.mp3\"}]}",
        "{\"Collection\":[{\"SongName\":\"\xFF\",\"SongPath\":\"/m/a.mp3\"}]}",
    };
    for (const std::string& text : bad) {
        // Without this, the warning from the previous text would satisfy the check for this one.
        logs.clear();
        WriteText(MetadataDAL::FullPath(), text);
        EXPECT_FALSE(MetadataDAL::LoadMetadatas().has_value()) << text;
        EXPECT_TRUE(Logged(LogLevel::Warning, "treating it as missing")) << text;
    }
    // A folder where the file should be cannot be read as one.
    fs::remove(MetadataDAL::FullPath());
    fs::create_directory(MetadataDAL::FullPath());
    logs.clear();
    EXPECT_FALSE(MetadataDAL::LoadMetadatas().has_value());
    EXPECT_TRUE(Logged(LogLevel::Warning, "treating it as missing"));
}

TEST_F(LibraryFile, SaveReplacesTheWholeFileThroughATemporaryFileAndSnapshotsTheRecords) {
    // Two records go first, so that the shorter second save would show any leftover from them.
    Save({Song("old1.mp3", "/m/old1.mp3"), Song("old2.mp3", "/m/old2.mp3")});
    std::vector<Metadata> records = {Song("new.mp3", "/m/new.mp3")};
    auto task = MetadataDAL::SaveMetadatas(records);
    // Both changes come before the wait, while the save may still be running. If it read the
    // caller's vector late, "later.mp3" or "changed.mp3" would turn up in the file.
    records.push_back(Song("later.mp3", "/m/later.mp3"));
    records[0].SongName = "changed.mp3";
    Await(task);
    auto loaded = MetadataDAL::LoadMetadatas();
    ASSERT_TRUE(loaded);
    ExpectSameRecords(*loaded, {Song("new.mp3", "/m/new.mp3", "", "")});
    // Only the library file is left in the folder: the temporary file was renamed over it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"DeviceLibrary.json"});
}

TEST_F(LibraryFile, AFailedWriteIsLoggedAsAnError) {
    // Nothing creates this folder, so the write has to fail, and SaveExists below looks in the
    // same place.
    engine::Application::SetPersistentDataPath((data.path() / "missing-folder").string());
    auto task = MetadataDAL::SaveMetadatas({Song("a.mp3", "/m/a.mp3")});
    EXPECT_NE(AwaitError(task), "");
    Step();
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot write the library file"));
    EXPECT_FALSE(MetadataDAL::SaveExists());
}

TEST_F(LibraryFile, ARecordWhoseTextIsNotUtf8IsLeftOutWithAWarningAndTheRestIsSaved) {
    // The byte FF cannot occur in UTF-8. The bad record sits in the middle, so finding both
    // neighbours shows that saving went on past it.
    Save({Song("a.mp3", "/m/a.mp3"), Song("b\xFF.mp3", "/m/b\xFF.mp3"), Song("c.mp3", "/m/c.mp3")});
    EXPECT_TRUE(Logged(LogLevel::Warning, "leaving out of the library file"));
    auto loaded = MetadataDAL::LoadMetadatas();
    ASSERT_TRUE(loaded);
    ExpectSameRecords(*loaded, {Song("a.mp3", "/m/a.mp3", "", ""), Song("c.mp3", "/m/c.mp3", "", "")});
}
