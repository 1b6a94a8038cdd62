/*
 * Checks how song files become records of name, path, album and a cover saved as a thumbnail, one
 * file at a time or in a batch. The fixture writes tagged clips into the music folder, awaits the
 * factory's task and compares the record with the files that appear in the thumbnail folder. A
 * thumbnail is named after the MD5 of the whole song file, and several cases rest on that: equal
 * bytes share a cover, changed tags bring a new one. The batch cases compare with the one-by-one
 * result, stop early, or run without workers.
 */
#include <filesystem>

#include "AudioFixtures.h"
#include "LibraryFixture.h"
#include "library/Factory.h"
#include "library/ThumbnailsDAL.h"

using namespace library;

namespace fs = std::filesystem;

namespace {
// Picture bytes as a tag stores them; NULs included, they need not be a valid image.
const std::string kFirst("\xFF\xD8\xFF\xE0\0\x10JFIF first cover", 22);
// The explicit length is needed because a string built from a bare char pointer ends at the first
// NUL. Here it is 8 + 4 + 4 + 7 = 23 bytes; change it together with the text.
const std::string kSecond("\x89PNG\r\n\x1A\n\0\0\0\rIHDR second", 23);

class Songs : public LibraryTest {
protected:
    // Creates the parent folders first, so a name may hold a subfolder, as in "one/copy.mp3".
    std::string Song(const std::string& name, Clip kind, const ClipTags& tags = {}) {
        std::string path = music / name;
        fs::create_directories(fs::path(path).parent_path());
        MakeSong(path, kind, tags);
        return path;
    }
    // Hashes the song as it is now, so call it after the last change to the file: writing tags
    // later changes the name it gives.
    std::string ThumbnailOf(const std::string& song) {
        return (fs::path(ThumbnailsDAL::FullFolderPath()) / (ThumbnailsDAL::CalculateMD5(song) + ".jpeg")).string();
    }
    // The folder must exist, since directory_iterator throws on a missing one.
    size_t ThumbnailCount() {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(ThumbnailsDAL::FullFolderPath())) ++n;
        return n;
    }
};

// The name is a whole file name in the format tests, but only the extension in the batch test,
// which puts a numbered stem before it.
struct Kind {
    Clip clip;
    const char* name;
};
}  // namespace

TEST_F(Songs, EveryFormatGivesItsNameAlbumAndFirstPictureAsTheThumbnail) {
    const Kind kinds[] = {{Clip::Mp3, "id3.mp3"},      {Clip::Wav, "riff.wav"},         {Clip::M4a, "mp4.m4a"},
                          {Clip::Flac, "blocks.flac"}, {Clip::OggVorbis, "vorbis.ogg"}, {Clip::OggOpus, "opus.ogg"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Two pictures go in, and only the bytes of the first may come out as the cover.
        std::string path = Song(k.name, k.clip, {"Ålbum of " + std::string(k.name), {kFirst, kSecond}});
        Metadata m = Await(Factory::CreateMetadata(path));
        EXPECT_EQ(m.SongName, std::optional<std::string>(k.name));
        EXPECT_EQ(m.SongPath, std::optional<std::string>(path));
        EXPECT_EQ(m.Album, std::optional<std::string>("Ålbum of " + std::string(k.name)));
        ASSERT_TRUE(m.CoverPath);
        EXPECT_EQ(*m.CoverPath, ThumbnailOf(path));
        EXPECT_EQ(ReadText(*m.CoverPath), kFirst);
        EXPECT_FALSE(m.Corrupted());
    }
}

TEST_F(Songs, ThumbnailNameIsTheLowerCaseHexMd5OfTheWholeFile) {
    WriteText(music / "abc.mp3", "abc");
    EXPECT_EQ(ThumbnailsDAL::CalculateMD5(music / "abc.mp3"), "900150983cd24fb0d6963f7d28e17f72");
    WriteText(music / "empty.mp3", "");
    EXPECT_EQ(ThumbnailsDAL::CalculateMD5(music / "empty.mp3"), "d41d8cd98f00b204e9800998ecf8427e");
    // A missing file must throw rather than pass for an empty one, whose MD5 is the valid value
    // just above.
    EXPECT_THROW(ThumbnailsDAL::CalculateMD5(music / "missing.mp3"), std::runtime_error);
    EXPECT_EQ(ThumbnailsDAL::FullFolderPath(), data / "Thumbnails");
    EXPECT_TRUE(fs::is_directory(data / "Thumbnails"));
}

TEST_F(Songs, WithoutPicturesOrAlbumTheTextsAreAbsentAndNoThumbnailIsWritten) {
    for (const Kind& k : {Kind{Clip::Mp3, "plain.mp3"}, Kind{Clip::Flac, "plain.flac"}, Kind{Clip::M4a, "plain.m4a"},
                          Kind{Clip::OggVorbis, "plain.ogg"}, Kind{Clip::Wav, "plain.wav"}}) {
        SCOPED_TRACE(k.name);
        Metadata m = Await(Factory::CreateMetadata(Song(k.name, k.clip)));
        EXPECT_FALSE(m.Album.has_value());
        EXPECT_FALSE(m.CoverPath.has_value());
        EXPECT_FALSE(m.Corrupted());
    }
    EXPECT_EQ(ThumbnailCount(), 0u);
}

TEST_F(Songs, TheNameKeepsExtensionAndCase) {
    std::string path = Song("Some Folder/My Song.FLAC", Clip::Flac);
    EXPECT_EQ(Await(Factory::CreateMetadata(path)).SongName, std::optional<std::string>("My Song.FLAC"));
}

TEST_F(Songs, IdenticalCopiesShareOneThumbnail) {
    std::string first = Song("one/copy.mp3", Clip::Mp3, {"A", {kFirst}});
    fs::create_directories(music.path() / "two");
    // A byte-for-byte copy has the same MD5, so both records point to one thumbnail although their
    // own paths differ.
    fs::copy_file(first, music / "two/copy.mp3");
    Metadata a = Await(Factory::CreateMetadata(first));
    Metadata b = Await(Factory::CreateMetadata(music / "two/copy.mp3"));
    ASSERT_TRUE(a.CoverPath && b.CoverPath);
    EXPECT_EQ(*a.CoverPath, *b.CoverPath);
    EXPECT_NE(*a.SongPath, *b.SongPath);
    EXPECT_EQ(ThumbnailCount(), 1u);
}

TEST_F(Songs, AnExistingThumbnailIsReusedAsItIsEvenWhenDamaged) {
    std::string path = Song("cover.m4a", Clip::M4a, {std::nullopt, {kFirst}});
    std::string thumbnail = ThumbnailOf(path);
    // Planted under the very name the factory will look for, before it runs; finding these bytes
    // again afterwards shows that the file was not rewritten.
    WriteText(thumbnail, "damaged");
    Metadata m = Await(Factory::CreateMetadata(path));
    EXPECT_EQ(m.CoverPath, std::optional<std::string>(thumbnail));
    EXPECT_EQ(ReadText(thumbnail), "damaged");
}

TEST_F(Songs, AChangedFileGetsANewThumbnail) {
    std::string path = Song("changing.flac", Clip::Flac, {"A", {kFirst}});
    Metadata before = Await(Factory::CreateMetadata(path));
    // Only the album changes: the empty picture list leaves the picture in the file, as the cover
    // check below confirms. The new bytes give a new MD5, and the old thumbnail stays, hence two
    // in the folder.
    WriteClipTags(path, Clip::Flac, {"B", {}});
    Metadata after = Await(Factory::CreateMetadata(path));
    ASSERT_TRUE(before.CoverPath && after.CoverPath);
    EXPECT_NE(*before.CoverPath, *after.CoverPath);
    EXPECT_EQ(ReadText(*after.CoverPath), kFirst);
    EXPECT_EQ(ThumbnailCount(), 2u);
}

TEST_F(Songs, AFileThatIsNotAudioFailsWithTheReadersError) {
    for (const char* name : {"text.mp3", "text.flac", "text.m4a", "text.ogg", "text.wav"}) {
        SCOPED_TRACE(name);
        WriteText(music / name, "This is a plain text file, not a song.\n");
        std::string error = AwaitError(Factory::CreateMetadata(music / name));
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_TRUE(error.find("no audio") != std::string::npos || error.find("not an audio file") != std::string::npos)
            << error;
    }
    EXPECT_EQ(ThumbnailCount(), 0u);
}

TEST_F(Songs, AMissingOrCutShortFileFails) {
    EXPECT_NE(AwaitError(Factory::CreateMetadata(music / "missing.mp3")).find("cannot open"), std::string::npos);
    std::string path = Song("cut.flac", Clip::Flac);
    // Twenty bytes cannot hold even the FLAC marker and the STREAMINFO block, which take 42.
    fs::resize_file(path, 20);
    EXPECT_NE(AwaitError(Factory::CreateMetadata(path)), "");
}

// A read-only or full disk costs a song its cover, not its place in the list.
TEST_F(Songs, ASongWhoseThumbnailCannotBeWrittenIsListedWithoutACover) {
    std::string path = Song("cover.mp3", Clip::Mp3, {"A", {kFirst}});
    // The thumbnail folder is a file, so nothing can be written in it.
    fs::remove_all(data.path() / "Thumbnails");
    WriteText(data / "Thumbnails", "not a folder");
    Metadata m = Await(Factory::CreateMetadata(path));
    EXPECT_EQ(m.SongPath, std::optional<std::string>(path));
    EXPECT_EQ(m.Album, std::optional<std::string>("A"));
    EXPECT_FALSE(m.CoverPath.has_value());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "without a cover: cannot write the thumbnail"));
}

// The refresh's many songs at once: the same records as one song after another, in the paths'
// order, failures logged in that order, identical copies sharing their thumbnail.
TEST_F(Songs, ManySongsAtOnceGiveTheRecordsOfOneAfterAnother) {
    const Kind kinds[] = {
        {Clip::Mp3, "mp3"}, {Clip::Flac, "flac"}, {Clip::M4a, "m4a"}, {Clip::OggVorbis, "ogg"}, {Clip::Wav, "wav"}};
    std::vector<std::string> paths;
    // Three times as many songs as run at once, so the batch has to start further songs as earlier
    // ones finish.
    for (int i = 0; i < 3 * static_cast<int>(Factory::SongsAtOnce()); ++i) {
        const Kind& k = kinds[i % 5];
        std::string name = "song" + std::to_string(i) + "." + k.name;
        // Tested before the copy rule, so i = 17, which meets both, becomes a text file. The copy
        // rule itself first holds at i = 5 and reaches back to i - 5, a multiple of 6, so it never
        // goes before the start or copies a copy.
        if (i % 7 == 3) {
            WriteText(music / name, "not audio " + std::to_string(i));
            paths.push_back(music / name);
        } else if (i % 6 == 5) {
            // A copy of an earlier song: its thumbnail is that song's.
            fs::copy_file(paths[static_cast<size_t>(i - 5)], music / ("copy of " + std::to_string(i - 5) + ".mp3"));
            // The copy is named .mp3 whatever it holds: for i = 11 it has the FLAC bytes of song
            // 6. The test fixes no outcome for such a file, only that both passes agree on it.
            paths.push_back(music / ("copy of " + std::to_string(i - 5) + ".mp3"));
        } else {
            ClipTags tags{"Album " + std::to_string(i % 4), {}};
            // The number makes each picture unique. Copies are taken from even numbers, so a
            // copied song has a picture and the shared thumbnail is really put to use.
            if (i % 2 == 0) tags.pictures.push_back(kFirst + std::to_string(i));
            paths.push_back(Song(name, k.clip, tags));
        }
    }
    // Returns the logged failures in order and empties the whole log, so calling it after each
    // pass keeps the two passes apart.
    auto failures = [this] {
        std::vector<std::string> out;
        for (auto& [level, text] : logs)
            if (level == engine::LogLevel::Error && text.rfind("Exception: ", 0) == 0) out.push_back(text);
        logs.clear();
        return out;
    };
    std::vector<std::optional<Metadata>> oneByOne;
    for (const std::string& p : paths) {
        auto task = Factory::CreateMetadata(p);
        std::string error = AwaitError(task);
        if (error.empty()) {
            oneByOne.push_back(task.Result());
        } else {
            // The single-song task hands its error to the caller, so the test logs it here in the
            // wording the batch is expected to use; the two lists can then be compared as they
            // are.
            engine::Log::Error("Exception: " + error);
            // An empty entry keeps the indexes in step with the paths.
            oneByOne.emplace_back();
        }
    }
    std::vector<std::string> failedOneByOne = failures();
    // Text files fall at i = 3, 10, 17 and so on, so two failures need at least 11 paths.
    ASSERT_GE(failedOneByOne.size(), 2u);

    // Without this the batch would find the first pass's thumbnails and reuse them instead of
    // writing its own.
    fs::remove_all(data.path() / "Thumbnails");
    // Sized in advance because a record lands by its index in the paths.
    std::vector<std::optional<Metadata>> atOnce(paths.size());
    std::vector<size_t> landedOrder;
    Await(Factory::CreateMetadatas(paths, [&](size_t i, Metadata&& m) {
        EXPECT_FALSE(atOnce[i].has_value()) << "landed twice: " << i;
        atOnce[i] = std::move(m);
        landedOrder.push_back(i);
        return true;
    }));
    EXPECT_EQ(failures(), failedOneByOne);
    ASSERT_EQ(atOnce.size(), oneByOne.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // An ASSERT, because the lines below dereference both entries once one of them is known to
        // be set.
        ASSERT_EQ(atOnce[i].has_value(), oneByOne[i].has_value());
        if (atOnce[i]) {
            EXPECT_TRUE(atOnce[i]->Equals(*oneByOne[i]));
        }
        if (atOnce[i] && atOnce[i]->CoverPath) {
            EXPECT_EQ(ReadText(*atOnce[i]->CoverPath), ReadText(*oneByOne[i]->CoverPath));
        }
    }
}

// Returning false from a landing starts no further song and hands on no further record; the
// songs in hand finish (each writes its cover) and the batch ends.
TEST_F(Songs, ABatchToldToStopStartsNoFurtherSong) {
    std::vector<std::string> paths;
    // Each song gets a different picture and so its own thumbnail, which lets the thumbnail count
    // stand for the number of songs made.
    for (int i = 0; i < 4 * static_cast<int>(Factory::SongsAtOnce()); ++i)
        paths.push_back(
            Song("s" + std::to_string(i) + ".wav", Clip::Wav, {std::nullopt, {kSecond + std::to_string(i)}}));
    size_t landed = 0;
    Await(Factory::CreateMetadatas(paths, [&](size_t, Metadata&&) {
        ++landed;
        return false;
    }));
    EXPECT_EQ(landed, 1u);
    // Songs in hand may still be writing covers when the batch ends; counting before the pool is
    // idle could miss some.
    engine::TaskPool::WaitIdle();
    EXPECT_GE(ThumbnailCount(), 1u);
    // Only songs started before the first landing can leave a cover, and no more than this many
    // run at once.
    EXPECT_LE(ThumbnailCount(), Factory::SongsAtOnce());
}

// A pool without workers runs its jobs within the frames: the batch then makes one song at a
// time, and still makes every one of them.
TEST_F(Songs, WithoutWorkersEverySongIsStillMade) {
    // The mode belongs to the whole pool, not to this test, so it is saved here and put back
    // below. Keep to EXPECT in between: a failed ASSERT would return before the restore.
    const bool wasCooperative = engine::TaskPool::cooperative();
    const double budget = engine::TaskPool::cooperativeBudget();
    engine::TaskPool::SetCooperative(true, budget);
    EXPECT_EQ(Factory::SongsAtOnce(), 1u);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) paths.push_back(Song("c" + std::to_string(i) + ".wav", Clip::Wav, {"Album", {}}));
    std::vector<size_t> landed;
    Await(Factory::CreateMetadatas(paths, [&](size_t i, Metadata&&) {
        landed.push_back(i);
        return true;
    }));
    engine::TaskPool::SetCooperative(wasCooperative, budget);
    // With one song at a time, the landing order is the order of the paths.
    EXPECT_EQ(landed, (std::vector<size_t>{0, 1, 2}));
}
