// The song list's order and search, apart from the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "libraryui/SongListView.h"
#include "libraryui/SongText.h"

namespace {
struct Song {
    std::string name;
    std::optional<std::string> album;
};

SongListView ViewOf(const std::vector<Song>& songs) {
    SongListView view;
    for (size_t i = 0; i < songs.size(); ++i) view.Add(songs[i].name, songs[i].album);
    return view;
}

std::vector<std::string> Names(const SongListView& view, const std::vector<Song>& songs) {
    std::vector<std::string> out;
    for (size_t i : view.Visible()) out.push_back(songs.at(i).name);
    return out;
}
}  // namespace

TEST(SongOrder, NamesSortNaturallyBlindToCaseAndAccents) {
    struct Case {
        const char* what;
        std::vector<Song> songs;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {"numbers by value", {{"Track 10", {}}, {"Track 2", {}}, {"Track 1", {}}, {"Track 03", {}}},
         {"Track 1", "Track 2", "Track 03", "Track 10"}},
        {"case", {{"banana", {}}, {"Apple", {}}, {"cherry", {}}, {"BLUEBERRY", {}}},
         {"Apple", "banana", "BLUEBERRY", "cherry"}},
        {"accents", {{"Eclipse", {}}, {"éclair", {}}, {"Ecco", {}}, {"Zulu", {}}, {"Ångström", {}}},
         {"Ångström", "Ecco", "éclair", "Eclipse", "Zulu"}},
        {"scan order does not matter", {{"c 3", {}}, {"a 1", {}}, {"b 2", {}}}, {"a 1", "b 2", "c 3"}},
    };
    for (const Case& c : cases) {
        SongListView view = ViewOf(c.songs);
        EXPECT_EQ(Names(view, c.songs), c.sorted) << c.what;
    }
}

TEST(SongOrder, NamesEqualButForCaseKeepTheLibrarysOrder) {
    std::vector<Song> songs = {{"b", {}}, {"Song", {}}, {"a", {}}, {"SONG", {}}, {"sóng", {}}};
    SongListView view = ViewOf(songs);
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{2, 0, 1, 3, 4}));
    view.SetSort(SongSort::AlbumThenName);
    view.SetSort(SongSort::Name);
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{2, 0, 1, 3, 4})) << "sorting again changes nothing";
}

TEST(SongOrder, ByAlbumThenNameWithSongsWithoutAlbumLast) {
    std::vector<Song> songs = {{"Track 10", "Night"}, {"Zed", std::nullopt}, {"Track 2", "Night"},
                               {"alpha", "Été"},      {"Alone", ""},         {"beta", "ete"}};
    SongListView view = ViewOf(songs);
    view.SetSort(SongSort::AlbumThenName);
    EXPECT_EQ(Names(view, songs), (std::vector<std::string>{"alpha", "beta", "Track 2", "Track 10", "Alone", "Zed"}));
    view.SetSort(SongSort::Name);
    EXPECT_EQ(Names(view, songs), (std::vector<std::string>{"Alone", "alpha", "beta", "Track 2", "Track 10", "Zed"}));
}

TEST(SongOrder, SearchMatchesNameOrAlbumBlindToCaseAndAccentsEveryWord) {
    std::vector<Song> songs = {{"Café del Mar", "Ibiza"}, {"Track 2", "Night Drive"}, {"Drive Home", std::nullopt},
                               {"شيء", "ألبوم"},          {"Straße", "Wörter"}};
    struct Case {
        const char* query;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"", {"Café del Mar", "Drive Home", "Straße", "Track 2", "شيء"}},
        {"cafe", {"Café del Mar"}},
        {"CAFÉ", {"Café del Mar"}},
        {"drive", {"Drive Home", "Track 2"}},      // name, then album
        {"night track", {"Track 2"}},              // words in any order, name and album together
        {"  drive   home ", {"Drive Home"}},       // extra spaces are no words
        {"ibiza", {"Café del Mar"}},
        {"strasse", {"Straße"}},                   // full case folding
        {"worter", {"Straße"}},
        {"ألبوم", {"شيء"}},
        {"nothing like it", {}},
        {"mar drive", {}},                          // no song holds both
    };
    SongListView view = ViewOf(songs);
    for (const Case& c : cases) {
        view.SetQuery(c.query);
        EXPECT_EQ(view.query(), c.query);
        EXPECT_EQ(Names(view, songs), c.shown) << "'" << c.query << "'";
    }
}

TEST(SongOrder, SongsAddedLaterJoinTheOrderAndTheSearch) {
    std::vector<Song> songs = {{"b", {}}, {"d", {}}};
    SongListView view = ViewOf(songs);
    view.SetQuery("c");
    EXPECT_TRUE(view.Visible().empty());
    songs.push_back({"c", {}});
    view.Add("c", std::nullopt);
    EXPECT_EQ(Names(view, songs), std::vector<std::string>{"c"});
    view.SetQuery("");
    EXPECT_EQ(Names(view, songs), (std::vector<std::string>{"b", "c", "d"}));
}

TEST(SongOrder, ThePreferenceTextNamesTheOrderAndAnythingElseMeansByName) {
    EXPECT_EQ(SongListView::FromPrefText(SongListView::PrefText(SongSort::AlbumThenName)), SongSort::AlbumThenName);
    EXPECT_EQ(SongListView::FromPrefText(SongListView::PrefText(SongSort::Name)), SongSort::Name);
    for (const char* other : {"", "Album", "random", "\xff"}) EXPECT_EQ(SongListView::FromPrefText(other), SongSort::Name);
}

TEST(SongText, FoldingAndKeysSurviveTextThatIsNotUtf8) {
    EXPECT_EQ(SongText::Folded("Été À L'ÎLE"), "ete a l'ile");
    std::string broken = "a\xff\xfe" "b";
    EXPECT_FALSE(SongText::Folded(broken).empty());
    EXPECT_LT(SongText::SortKey("a"), SongText::SortKey(broken));
    EXPECT_EQ(SongText::SortKey("Résumé"), SongText::SortKey("resume"));
}

TEST(SongOrder, SearchFindsTheTitleArtistAlbumOrFileNameAndNoWordAcrossTwoOfThem) {
    const std::vector<SongFields> songs = {
        {"Battle Music", std::string("Sören"), std::string("Wars"), "battle.ogg"},
        {"Quiet", std::nullopt, std::nullopt, "track01.mp3"},
        {"Dawn", std::string("The Band"), std::nullopt, "x.flac"},
    };
    SongListView view;
    for (const SongFields& s : songs) view.Add(s);
    struct Case {
        const char* query;
        std::vector<size_t> shown;
    };
    const std::vector<Case> cases = {
        {"battle", {0}},   {"soren", {0}},  {"WARS", {0}}, {"battle.ogg", {0}}, {"track01", {1}},
        {".mp3", {1}},     {"band dawn", {2}}, {"musicsoren", {}}, {"wars battle", {0}},
    };
    for (const Case& c : cases) {
        view.SetQuery(c.query);
        EXPECT_EQ(view.Visible(), c.shown) << c.query;
    }
    // The pieces work alone, as a search off the main thread would use them.
    const std::string text = SongListView::SearchText(songs[0]);
    EXPECT_TRUE(SongListView::Matches(text, SongListView::SearchWords("SOREN  wars")));
    EXPECT_FALSE(SongListView::Matches(text, SongListView::SearchWords("quiet")));
    EXPECT_TRUE(SongListView::Matches(text, SongListView::SearchWords("   ")));
}

TEST(SongOrder, ATitleReadLaterMovesTheSongToItsPlace) {
    SongListView view;
    view.Add(SongFields{"b", std::nullopt, std::nullopt, "b.mp3"});
    view.Add(SongFields{"zzz", std::nullopt, std::nullopt, "z.mp3"});
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{0, 1}));
    view.Set(1, SongFields{"Anthem", std::nullopt, std::nullopt, "z.mp3"});
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{1, 0}));
    view.SetQuery("anthem");
    EXPECT_EQ(view.Visible(), std::vector<size_t>{1});
}
