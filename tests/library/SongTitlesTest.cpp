// Songs by their titles: the title and artist tags of every format, the library file that keeps
// them beside the four fields every song has, a library saved without them that gets them, the
// song remembered from the last launch, and each song's best score.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "StartupFixture.h"
#include "library/Factory.h"
#include "library/SongBests.h"

using namespace library;

namespace fs = std::filesystem;
using namespace engine;

namespace {
class SongTitles : public Startup {
protected:
    using Startup::Song;
    // Writes a song with the given tags under the music folder, creating its parent folders first,
    // and returns the full path, which is also what Record looks up. The using declaration above
    // is needed because a function of the same name here would otherwise hide the fixture's
    // shorter overload.
    std::string Song(const std::string& name, Clip kind, const ClipTags& tags, const ClipNames& names = {}) {
        std::string path = music / name;
        fs::create_directories(fs::path(path).parent_path());
        MakeSong(path, kind, tags, names);
        return path;
    }
    // Returns a pointer into the blackboard's own list, so it holds only until that list changes,
    // and null when no record has the path. Metadatas must hold a list, so call this after a
    // launch that loaded one.
    const Metadata* Record(const std::string& path) const {
        for (const Metadata& m : *blackboard->Metadatas)
            if (m.SongPath == path) return &m;
        return nullptr;
    }
};

struct Kind {
    Clip clip;
    const char* name;
};
}  // namespace

TEST_F(SongTitles, EveryFormatGivesTheTitleAndArtistAnotherWriterPutThere) {
    // The two .ogg entries hold different codecs, so the extension alone does not tell what is
    // inside.
    const Kind kinds[] = {{Clip::Mp3, "id3.mp3"},      {Clip::Wav, "riff.wav"},         {Clip::M4a, "mp4.m4a"},
                          {Clip::Flac, "blocks.flac"}, {Clip::OggVorbis, "vorbis.ogg"}, {Clip::OggOpus, "opus.ogg"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::string path = Song(k.name, k.clip, {"Ålbum", {}}, {"Battle Music 東京", "Søren & the Hűmans"});
        Metadata m = Await(Factory::CreateMetadata(path));
        EXPECT_EQ(m.Title, std::optional<std::string>("Battle Music 東京"));
        EXPECT_EQ(m.Artist, std::optional<std::string>("Søren & the Hűmans"));
        EXPECT_EQ(m.Album, std::optional<std::string>("Ålbum"));
        EXPECT_EQ(m.SongName, std::optional<std::string>(k.name)) << "the name stays the file's name";
        EXPECT_EQ(ShownTitle(m), "Battle Music 東京");
    }
    // Without tags the title is read as none (not "unread"), and the list shows the file's name.
    std::string bare = Song("שיר.ogg", Clip::OggVorbis);
    Metadata m = Await(Factory::CreateMetadata(bare));
    EXPECT_TRUE(m.TagsRead());
    EXPECT_EQ(m.Title, std::optional<std::string>(""));
    // A missing artist and an empty one both pass; only actual text would fail.
    EXPECT_FALSE(m.Artist && !m.Artist->empty());
    EXPECT_EQ(ShownTitle(m), "שיר") << "no extension on either side of a right-to-left name";
}

TEST(ShownTitle, TheTitleTagElseTheFileNameWithoutItsExtension) {
    struct Case {
        std::optional<std::string> name, title;
        std::string shown;
    };
    // An absent title and an empty one both fall back to the file name, and only the last
    // extension is cut: a.b.flac gives a.b. A name that is nothing but an extension, .ogg, is kept
    // whole instead of being shown as empty text.
    const Case cases[] = {
        {"Intro.mp3", std::nullopt, "Intro"},
        {"Intro.mp3", "", "Intro"},
        {"Intro.mp3", "Opening Theme", "Opening Theme"},
        {"a.b.flac", std::nullopt, "a.b"},
        {".ogg", std::nullopt, ".ogg"},
        {"no extension", std::nullopt, "no extension"},
        {"أغنية.m4a", std::nullopt, "أغنية"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Metadata m;
        m.SongName = c.name;
        m.Title = c.title;
        EXPECT_EQ(ShownTitle(m), c.shown) << c.name.value_or("(none)");
    }
}

TEST_F(SongTitles, TheFileKeepsTheFourFieldsFirstAndTheTitleAndArtistAfterThem) {
    Metadata tagged{"a.mp3", "/m/a.mp3", "Album", "", "Title \"A\"", "Artist"};
    // An absent album or cover is written as an empty string, but an absent title or artist leaves
    // its key out altogether. That missing key is how FromJson can tell tags not yet read from
    // tags that were read and found empty.
    Metadata unread{"b.mp3", "/m/b.mp3", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    const std::string text = MetadataDAL::ToJson({tagged, unread});
    // The raw text is compared instead of parsed values, because the order of the fields and the
    // escaping of quotes are part of what is checked.
    EXPECT_EQ(
        text,
        "{\"Collection\":[{\"SongName\":\"a.mp3\",\"SongPath\":\"/m/a.mp3\",\"Album\":\"Album\",\"CoverPath\":\"\","
        "\"Title\":\"Title \\\"A\\\"\",\"Artist\":\"Artist\"},"
        "{\"SongName\":\"b.mp3\",\"SongPath\":\"/m/b.mp3\",\"Album\":\"\",\"CoverPath\":\"\"}]}");
    std::vector<Metadata> back = MetadataDAL::FromJson(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].Equals(tagged));
    EXPECT_EQ(back[0].Title, tagged.Title);
    EXPECT_EQ(back[0].Artist, tagged.Artist);
    EXPECT_FALSE(back[1].TagsRead()) << "a record saved without them reads back as not read yet";
    // Wrong kinds in the added fields are refused like those of the four.
    EXPECT_THROW(MetadataDAL::FromJson("{\"Collection\":[{\"SongName\":\"a\",\"Title\":3}]}"), std::runtime_error);
}

TEST_F(SongTitles, ALibrarySavedWithoutTitlesIsShownAtOnceAndGetsThemBehindTheList) {
    std::string a = Song("a.mp3", Clip::Mp3, {}, {"First Light", "Dawn Band"});
    std::string b = Song("b.flac", Clip::Flac);
    // The library file as a reader of the four fields wrote it.
    nlohmann::json old = {{"Collection",
                           {{{"SongName", "a.mp3"}, {"SongPath", a}, {"Album", ""}, {"CoverPath", ""}},
                            {{"SongName", "b.flac"}, {"SongPath", b}, {"Album", ""}, {"CoverPath", ""}}}}};
    WriteText(MetadataDAL::FullPath(), old.dump());
    // The folder is stored to go with the handwritten file, so that the launch takes the saved
    // library as it is.
    Prefs::SetString(Blackboard::LibraryFolderKey, music.path().string());
    Launch(true);
    EXPECT_EQ(loaded, 1) << "the saved library is used: no scan";
    // Loaded comes first, with the titles still absent, and Updated follows once the tags have
    // been read. After the first Updated the pool is drained and three more frames run, so that a
    // second one would be caught by the check for exactly 1.
    ASSERT_TRUE(WaitFor([&] { return updated > 0; }));
    TaskPool::WaitIdle();
    Step(3);
    EXPECT_EQ(updated, 1);
    ASSERT_TRUE(Record(a) && Record(b));
    EXPECT_EQ(Record(a)->Title, std::optional<std::string>("First Light"));
    EXPECT_EQ(Record(a)->Artist, std::optional<std::string>("Dawn Band"));
    // b.flac has no tags, yet its title goes from absent to empty. That marks it as read, so the
    // next launch does not open it again.
    EXPECT_EQ(Record(b)->Title, std::optional<std::string>(""));
    // Saved with them: the next launch has nothing left to read.
    nlohmann::json saved = nlohmann::json::parse(ReadText(MetadataDAL::FullPath()));
    ASSERT_EQ(saved["Collection"].size(), 2u);
    for (const auto& song : saved["Collection"]) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : song.items()) keys.push_back(key);
        // nlohmann::json orders keys by name; the text's order is checked above. All six are there.
        EXPECT_EQ(keys.size(), 6u);
    }
    EXPECT_EQ(saved["Collection"][0]["Title"], "First Light");
    Launch(true);
    // Launch sets the counter back to 0 before it starts the managers, so 0 here means that this
    // launch raised no Updated at all.
    EXPECT_EQ(updated, 0);
    EXPECT_EQ(Record(a)->Title, std::optional<std::string>("First Light"));
}

TEST_F(SongTitles, TheSelectedSongIsSelectedAgainAtTheNextLaunchWhileItsFileIsThere) {
    std::string a = Song("a.mp3");
    std::string b = Song("b.mp3");
    Launch(true);
    EXPECT_FALSE(blackboard->IsMusicSelected());
    EXPECT_FALSE(Blackboard::RememberedSongPath());
    // Selecting also stores the path. Launch drops the blackboard and clears the world, so only
    // what was stored can bring the selection back.
    ASSERT_TRUE(blackboard->SelectSong(b));
    Launch(true);
    ASSERT_TRUE(blackboard->IsMusicSelected());
    EXPECT_EQ(blackboard->SelectedSongMeta().SongPath, b);
    EXPECT_EQ(Blackboard::RememberedSongPath(), std::optional<std::string>(b));
    fs::remove(b);
    // The file is looked for at the time of the call: the answer changes as soon as the song is
    // removed, before any new launch.
    EXPECT_FALSE(Blackboard::RememberedSongPath()) << "a song whose file is gone is not offered";
    Launch(true);
    EXPECT_FALSE(blackboard->IsMusicSelected());
}

TEST_F(SongTitles, EachSongKeepsItsOwnBestAndTheFileOutlivesTheLaunch) {
    // A song without a record counts as 0, and a score has to be strictly higher than the current
    // best to be taken. So 0 is refused, 16 is taken, 16 and 3 are refused, and 17 replaces 16.
    EXPECT_EQ(SongBests::Best("/m/a.mp3"), 0);
    EXPECT_FALSE(SongBests::Record("/m/a.mp3", 0)) << "no points is no best";
    EXPECT_TRUE(SongBests::Record("/m/a.mp3", 16));
    EXPECT_FALSE(SongBests::Record("/m/a.mp3", 16)) << "equal is not better";
    EXPECT_FALSE(SongBests::Record("/m/a.mp3", 3));
    // Paths are the keys of the saved JSON object, so the quotes in this one check that keys are
    // escaped.
    EXPECT_TRUE(SongBests::Record("/m/b \"q\".mp3", 4));
    EXPECT_TRUE(SongBests::Record("/m/a.mp3", 17));
    EXPECT_EQ(SongBests::Best("/m/a.mp3"), 17);
    EXPECT_EQ(SongBests::Best("/m/b \"q\".mp3"), 4);
    // Saves may still be under way when Record returns; parsing the file without this wait could
    // find older contents or no file.
    SongBests::WaitForSaves();
    nlohmann::json file = nlohmann::json::parse(ReadText(SongBests::FullPath()));
    EXPECT_EQ(file["Bests"]["/m/a.mp3"], 17);
    EXPECT_EQ(file["Bests"]["/m/b \"q\".mp3"], 4);
    // Another data folder has bests of its own; back in this one, the file is read again.
    TempDir other;
    Application::SetPersistentDataPath(other.path().string());
    EXPECT_EQ(SongBests::Best("/m/a.mp3"), 0);
    Application::SetPersistentDataPath(data.path().string());
    EXPECT_EQ(SongBests::Best("/m/a.mp3"), 17);
}

TEST_F(SongTitles, ADamagedBestsFileIsLoggedAndStartsAgain) {
    // Three kinds of damage: text that is not JSON, a Bests that is an array instead of an object,
    // and an object whose values are a string and a negative number. Each one reads as 0 for both
    // songs.
    for (const char* text : {"not json", "{\"Bests\":[1,2]}", "{\"Bests\":{\"/m/a\":\"many\",\"/m/b\":-4}}"}) {
        SCOPED_TRACE(text);
        // Each text gets a data folder of its own, so that bests kept or saved for one case cannot
        // reach the next.
        TempDir folder;
        Application::SetPersistentDataPath(folder.path().string());
        WriteText(SongBests::FullPath(), text);
        EXPECT_EQ(SongBests::Best("/m/a"), 0);
        EXPECT_EQ(SongBests::Best("/m/b"), 0);
        EXPECT_TRUE(SongBests::Record("/m/a", 2));
        // Waiting here keeps a save from running on after this pass's folder has gone out of
        // scope.
        SongBests::WaitForSaves();
    }
    Application::SetPersistentDataPath(data.path().string());
}
