// Music folders that fight back: songs swapped for pipes or devices after the listing, links to
// the root of the file system, names that are not UTF-8, files whose name lies about their
// format, an empty folder, and library files that are not files.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "AudioFixtures.h"
#include "LibraryFixture.h"
#include "library/Factory.h"
#include "library/MetadataDAL.h"
#include "library/ThumbnailsDAL.h"

using namespace library;

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {
class Traps : public LibraryTest {
protected:
    std::string Song(const std::string& name, Clip kind = Clip::Mp3, const ClipTags& tags = {}) {
        std::string path = music / name;
        fs::create_directories(fs::path(path).parent_path());
        MakeSong(path, kind, tags);
        return path;
    }
};

// What a song is replaced by between the listing and the reading.
struct Swap {
    const char* name;
    void (*make)(const std::string& path);
    const char* found;
};
const Swap kSwaps[] = {
    {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a named pipe"},
    {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a character device"},
    {"folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
};
}  // namespace

// Neither the tag reader nor the hash may wait on a pipe or read a device for ever.
TEST_F(Traps, ASongSwappedForAPipeOrADeviceFailsAtOnceNamingWhatItIs) {
    for (const Swap& swap : kSwaps) {
        SCOPED_TRACE(swap.name);
        const std::string path = Song("swapped.mp3");
        fs::remove(path);
        swap.make(path);
        std::string error = AwaitError(Factory::CreateMetadata(path));
        EXPECT_NE(error.find(swap.found), std::string::npos) << error;
        try {
            ThumbnailsDAL::CalculateMD5(path);
            ADD_FAILURE() << "a hash of something that is not a regular file";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(swap.found), std::string::npos) << e.what();
        }
        fs::remove(path);
    }
}

// The name's format is tried first; when it finds no audio, the content decides.
TEST_F(Traps, ASongWhoseNameLiesAboutItsFormatIsReadByItsContent) {
    struct Case {
        const char* name;
        Clip clip;
    } cases[] = {{"vorbis.mp3", Clip::OggVorbis}, {"flac.ogg", Clip::Flac}, {"mp3.m4a", Clip::Mp3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Song(c.name, c.clip, {"Album of " + std::string(c.name), {}});
        Metadata m = Await(Factory::CreateMetadata(path));
        EXPECT_EQ(m.SongPath, std::optional<std::string>(path));
        EXPECT_EQ(m.Album, std::optional<std::string>("Album of " + std::string(c.name)));
    }
}

TEST_F(Traps, AFolderLinkIsFollowedOnlyWhenItLeadsInsideTheMusicFolder) {
    const std::string inside = Song("albums/a/song.mp3");
    TempDir outside;
    WriteText(outside / "far.mp3", "x");
    fs::create_directory_symlink("/", music.path() / "root");
    fs::create_directory_symlink(outside.path(), music.path() / "elsewhere");
    fs::create_directory_symlink(music.path() / "albums/a", music.path() / "shortcut");
    fs::create_directory_symlink("../albums", music.path() / "albums/a/up");
    const auto found = SongsScanner::ScanForAudioFiles(true);
    // The one song, by whichever way inside the walk reaches it first.
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_TRUE(found[0] == inside || found[0] == music / "shortcut/song.mp3") << found[0];
    EXPECT_TRUE(Logged(LogLevel::Warning, "not following the link '" + (music.path() / "root").string()));
    EXPECT_TRUE(Logged(LogLevel::Warning, "not following the link '" + (music.path() / "elsewhere").string()));
    EXPECT_FALSE(Logged(LogLevel::Warning, "shortcut"));
}

// The library file holds UTF-8 only: a song it cannot keep is left out at every scan alike.
TEST_F(Traps, SongsWhoseNamesAreNotUtf8AreLeftOutAtEveryScanWithAWarningEach) {
    const std::string good = Song("ünïcode.mp3");
    const std::string latin1 = music / "caf\xE9.mp3";
    const std::string folder = music / "d\xFCsseldorf/song.mp3";
    WriteText(latin1, "x");
    fs::create_directories(fs::path(folder).parent_path());
    WriteText(folder, "x");
    for (int scan = 0; scan < 2; ++scan) {
        logs.clear();
        EXPECT_EQ(SongsScanner::ScanForAudioFiles(true), std::vector<std::string>{good});
        size_t warnings = 0;
        for (const auto& [level, text] : logs)
            warnings += level == LogLevel::Warning && text.find("not UTF-8") != std::string::npos;
        EXPECT_EQ(warnings, 2u);
    }
}

// On a phone the data folder lies inside the scanned storage; here the copy is added.
TEST_F(Traps, TheBuiltInSongIsListedWhateverTheMusicFolderHolds) {
    engine::Resources::SetRoot(engine::Resources::Locate(""));
    Await(SongsScanner::ExtractDefaultSongCoroutine());
    const std::string builtIn = SongsScanner::DefaultSongPath();
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(true), std::vector<std::string>{builtIn}) << "an empty music folder";
    const std::string song = Song("song.mp3");
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(true), (std::vector<std::string>{song, builtIn}));
    // Reached through the music folder already (a link to the copy): listed once.
    fs::create_symlink(builtIn, music / "built-in.mp3");
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(true).size(), 2u);
    EXPECT_EQ(SongsScanner::ScanForAudioFiles(false), std::vector<std::string>{builtIn});
}

TEST_F(Traps, ALibraryFileThatIsAPipeADeviceOrHugeIsTreatedAsMissing) {
    const std::string path = MetadataDAL::FullPath();
    for (const Swap& swap : kSwaps) {
        SCOPED_TRACE(swap.name);
        swap.make(path);
        logs.clear();
        EXPECT_FALSE(MetadataDAL::LoadMetadatas().has_value());
        EXPECT_TRUE(Logged(LogLevel::Warning, swap.found));
        fs::remove(path);
    }
    WriteText(path, "{");
    fs::resize_file(path, MetadataDAL::FileLimit + 1);
    logs.clear();
    EXPECT_FALSE(MetadataDAL::LoadMetadatas().has_value());
    EXPECT_TRUE(Logged(LogLevel::Warning, "larger than"));
}
