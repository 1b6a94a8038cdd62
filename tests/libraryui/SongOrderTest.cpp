// The song list's order and search, apart from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Tasks.h"
#include "libraryui/SongListView.h"
#include "libraryui/SongText.h"

using namespace libraryui;

namespace {
// A {} in the album's place makes an optional without a value: a song with no album.
struct Song {
    std::string name;
    std::optional<std::string> album;
};

// Songs are added in order, so the view's index i means songs[i]. Names() and the index checks
// below rely on this.
SongListView ViewOf(const std::vector<Song>& songs) {
    SongListView view;
    for (size_t i = 0; i < songs.size(); ++i) view.Add(songs[i].name, songs[i].album);
    return view;
}

std::vector<std::string> Names(const SongListView& view, const std::vector<Song>& songs) {
    std::vector<std::string> out;
    // at() throws on an index the songs do not have, where [] would read past the end.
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
    // Compared byte by byte, "Track 03" would come first and "Track 10" before "Track 2", and
    // "éclair" would follow "Zulu", since the bytes of é lie above the ASCII letters.
    const std::vector<Case> cases = {
        {"numbers by value",
         {{"Track 10", {}}, {"Track 2", {}}, {"Track 1", {}}, {"Track 03", {}}},
         {"Track 1", "Track 2", "Track 03", "Track 10"}},
        {"case",
         {{"banana", {}}, {"Apple", {}}, {"cherry", {}}, {"BLUEBERRY", {}}},
         {"Apple", "banana", "BLUEBERRY", "cherry"}},
        {"accents",
         {{"Eclipse", {}}, {"éclair", {}}, {"Ecco", {}}, {"Zulu", {}}, {"Ångström", {}}},
         {"Ångström", "Ecco", "éclair", "Eclipse", "Zulu"}},
        {"scan order does not matter", {{"c 3", {}}, {"a 1", {}}, {"b 2", {}}}, {"a 1", "b 2", "c 3"}},
    };
    for (const Case& c : cases) {
        SongListView view = ViewOf(c.songs);
        EXPECT_EQ(Names(view, c.songs), c.sorted) << c.what;
    }
}

TEST(SongOrder, NamesEqualButForCaseKeepTheLibrarysOrder) {
    // Song, SONG and sóng, at indices 1, 3 and 4, compare as equal, so they keep the order in
    // which they were added, after a (2) and b (0).
    std::vector<Song> songs = {{"b", {}}, {"Song", {}}, {"a", {}}, {"SONG", {}}, {"sóng", {}}};
    SongListView view = ViewOf(songs);
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{2, 0, 1, 3, 4}));
    view.SetSort(SongSort::AlbumThenName);
    view.SetSort(SongSort::Name);
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{2, 0, 1, 3, 4})) << "sorting again changes nothing";
}

TEST(SongOrder, ByAlbumThenNameWithSongsWithoutAlbumLast) {
    // "Été" and "ete" count as one album, so alpha and beta stand together ahead of "Night". An
    // empty album is treated like a missing one: Alone and Zed come last, by name.
    std::vector<Song> songs = {{"Track 10", "Night"}, {"Zed", std::nullopt}, {"Track 2", "Night"},
                               {"alpha", "Été"},      {"Alone", ""},         {"beta", "ete"}};
    SongListView view = ViewOf(songs);
    view.SetSort(SongSort::AlbumThenName);
    EXPECT_EQ(Names(view, songs), (std::vector<std::string>{"alpha", "beta", "Track 2", "Track 10", "Alone", "Zed"}));
    view.SetSort(SongSort::Name);
    EXPECT_EQ(Names(view, songs), (std::vector<std::string>{"Alone", "alpha", "beta", "Track 2", "Track 10", "Zed"}));
}

TEST(SongOrder, SearchMatchesNameOrAlbumBlindToCaseAndAccentsEveryWord) {
    std::vector<Song> songs = {{"Café del Mar", "Ibiza"},
                               {"Track 2", "Night Drive"},
                               {"Drive Home", std::nullopt},
                               {"شيء", "ألبوم"},
                               {"Straße", "Wörter"}};
    struct Case {
        const char* query;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"", {"Café del Mar", "Drive Home", "Straße", "Track 2", "شيء"}},
        {"cafe", {"Café del Mar"}},
        {"CAFÉ", {"Café del Mar"}},
        {"drive", {"Drive Home", "Track 2"}},  // name, then album
        {"night track", {"Track 2"}},          // words in any order, name and album together
        {"  drive   home ", {"Drive Home"}},   // extra spaces are no words
        {"ibiza", {"Café del Mar"}},
        {"strasse", {"Straße"}},  // full case folding
        {"worter", {"Straße"}},
        {"ألبوم", {"شيء"}},
        {"nothing like it", {}},
        {"mar drive", {}},  // no song holds both
    };
    // One view takes the queries in turn, so each result must come from the whole list and not
    // from the last result: "drive" shows songs that "CAFÉ" had hidden.
    SongListView view = ViewOf(songs);
    for (const Case& c : cases) {
        view.SetQuery(c.query);
        // query() gives the text back as it was set, with its capitals, accents and extra spaces.
        // Folding affects the matching alone.
        EXPECT_EQ(view.query(), c.query);
        EXPECT_EQ(Names(view, songs), c.shown) << "'" << c.query << "'";
    }
}

TEST(SongOrder, SongsAddedLaterJoinTheOrderAndTheSearch) {
    std::vector<Song> songs = {{"b", {}}, {"d", {}}};
    SongListView view = ViewOf(songs);
    view.SetQuery("c");
    EXPECT_TRUE(view.Visible().empty());
    // The vector grows together with the view, so index 2 means the same song in both.
    songs.push_back({"c", {}});
    view.Add("c", std::nullopt);
    // The query in force applies to the added song without being set again.
    EXPECT_EQ(Names(view, songs), std::vector<std::string>{"c"});
    view.SetQuery("");
    EXPECT_EQ(Names(view, songs), (std::vector<std::string>{"b", "c", "d"}));
}

TEST(SongOrder, ThePreferenceTextNamesTheOrderAndAnythingElseMeansByName) {
    EXPECT_EQ(SongListView::FromPrefText(SongListView::PrefText(SongSort::AlbumThenName)), SongSort::AlbumThenName);
    EXPECT_EQ(SongListView::FromPrefText(SongListView::PrefText(SongSort::Name)), SongSort::Name);
    // "Album" falls back to the order by name, so capitals count in the stored text. "\xff" stands
    // for text that is not valid UTF-8.
    for (const char* other : {"", "Album", "random", "\xff"})
        EXPECT_EQ(SongListView::FromPrefText(other), SongSort::Name);
}

TEST(SongText, FoldingAndKeysSurviveTextThatIsNotUtf8) {
    EXPECT_EQ(SongText::Folded("Été À L'ÎLE"), "ete a l'ile");
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, \xfeb would be read as one escape.
    std::string broken =
        "a\xff\xfe"
        "b";
    EXPECT_FALSE(SongText::Folded(broken).empty());
    EXPECT_LT(SongText::SortKey("a"), SongText::SortKey(broken));
    // Equal keys for accented and plain spellings are what leaves such names tied in the sort.
    EXPECT_EQ(SongText::SortKey("Résumé"), SongText::SortKey("resume"));
}

TEST(SongOrder, SearchFindsTheTitleArtistAlbumOrFileNameAndNoWordAcrossTwoOfThem) {
    // "musicsoren" would match the first song if its title and artist were joined with nothing
    // between them. "wars battle" does match, because each word may come from a different field.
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
        {"battle", {0}}, {"soren", {0}},     {"WARS", {0}},      {"battle.ogg", {0}},  {"track01", {1}},
        {".mp3", {1}},   {"band dawn", {2}}, {"musicsoren", {}}, {"wars battle", {0}},
    };
    for (const Case& c : cases) {
        view.SetQuery(c.query);
        EXPECT_EQ(view.Visible(), c.shown) << c.query;
    }
    // The pieces work alone, as a search off the main thread would use them.
    const std::string text = SongListView::SearchText(songs[0]);
    EXPECT_TRUE(SongListView::Matches(text, SongListView::SearchWords("SOREN  wars")));
    EXPECT_FALSE(SongListView::Matches(text, SongListView::SearchWords("quiet")));
    // A query of spaces holds no words, so there is nothing to fail and the song matches.
    EXPECT_TRUE(SongListView::Matches(text, SongListView::SearchWords("   ")));
}

TEST(SongOrder, ATitleReadLaterMovesTheSongToItsPlace) {
    SongListView view;
    view.Add(SongFields{"b", std::nullopt, std::nullopt, "b.mp3"});
    view.Add(SongFields{"zzz", std::nullopt, std::nullopt, "z.mp3"});
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{0, 1}));
    // Set replaces the fields of row 1. The song keeps its index, and what changes is its place in
    // Visible() and the text searched.
    view.Set(1, SongFields{"Anthem", std::nullopt, std::nullopt, "z.mp3"});
    EXPECT_EQ(view.Visible(), (std::vector<size_t>{1, 0}));
    view.SetQuery("anthem");
    EXPECT_EQ(view.Visible(), std::vector<size_t>{1});
}

namespace {
// A list long enough to search on a worker: names and albums in a few scripts and cases.
std::vector<Song> LongList() {
    const char* words[] = {"Night", "café", "ÉCLAIR", "rain", "Straße", "東京", "song"};
    std::vector<Song> songs;
    // 900 rows past the length from which searches go to a worker.
    for (size_t i = 0; i < SongListView::AsyncFromRows + 900; ++i) {
        // Row 10 is "rain 10 café" with the album "Album rain": 10 % 7 and 10 / 3 are both 3, and
        // 10 / 7 is 1. The number keeps the names distinct, and rows divisible by 3 get no album.
        std::string name = std::string(words[i % 7]) + " " + std::to_string(i) + " " + words[(i / 7) % 7];
        std::optional<std::string> album;
        if (i % 3 != 0) album = std::string("Album ") + words[(i / 3) % 7];
        songs.push_back({name, album});
    }
    return songs;
}

// The plain filter: every song in the view's order whose folded name or album holds every
// folded word, checked one by one.
std::vector<size_t> PlainFilter(const std::vector<Song>& songs, const std::vector<size_t>& order,
                                const std::string& query) {
    std::vector<std::string> words;
    std::string folded = SongText::Folded(query);
    for (size_t i = 0; i < folded.size();) {
        // With no space left, find gives npos, the largest size_t, and min turns that into the end
        // of the text. In "a  b" the word a ends at 1, the empty stretch at 2 is skipped, and b
        // runs from 3 to 4.
        size_t end = std::min(folded.find(' ', i), folded.size());
        if (end > i) words.push_back(folded.substr(i, end - i));
        i = end + 1;
    }
    std::vector<size_t> out;
    for (size_t i : order) {
        // The line break keeps a word from matching across the end of the name and the start of
        // the album.
        std::string text = SongText::Folded(songs[i].name) + "\n" + SongText::Folded(songs[i].album.value_or(""));
        bool all = true;
        // Without words the flag stays true, so an empty query keeps the whole order.
        for (const std::string& w : words) all = all && text.find(w) != std::string::npos;
        if (all) out.push_back(i);
    }
    return out;
}

// Takes in the worker's result, however long it takes to land.
void Land(SongListView& view) {
    // Waits at least a millisecond a turn, so it gives up after some 20 seconds or more. With
    // nothing pending it returns at once.
    for (int i = 0; i < 20000 && view.pending(); ++i) {
        if (view.Poll()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_FALSE(view.pending()) << "the search never landed";
}
}  // namespace

TEST(SongSearchOnAWorker, ResultsEqualThePlainFilterInBothOrders) {
    const std::vector<Song> songs = LongList();
    SongListView view = ViewOf(songs);
    SongListView plain = ViewOf(songs);
    // The largest size_t: no list reaches this length, so this view searches at once on the
    // calling thread.
    plain.SetAsyncFrom(static_cast<size_t>(-1));
    const std::vector<std::string> queries = {"night",  "CAFE",       "cafe 1", "eclair night", "strasse",
                                              "東京 5", "album rain", "1 2",    "no such song", "",
                                              "s",      "so",         "son",    "song 4"};
    for (SongSort sort : {SongSort::Name, SongSort::AlbumThenName}) {
        view.SetSort(sort);
        plain.SetSort(sort);
        Land(view);
        // The pass for the previous sort leaves its last query set, which would cut the order down
        // to that query's matches.
        plain.SetQuery("");
        const std::vector<size_t> order = plain.Visible();
        ASSERT_EQ(order.size(), songs.size());
        for (const std::string& q : queries) {
            SCOPED_TRACE(q);
            view.SetQuery(q);
            EXPECT_TRUE(view.pending()) << "a long list searches on a worker";
            Land(view);
            // The worker's result is checked twice: against the separate filter above, then
            // against the same class searching without a worker.
            EXPECT_EQ(view.Visible(), PlainFilter(songs, order, q));
            plain.SetQuery(q);
            EXPECT_EQ(view.Visible(), plain.Visible());
        }
    }
}

// Keystrokes that come faster than the searches: until the newest query's result lands the list
// keeps the last result it showed, and an overtaken query's result never shows.
TEST(SongSearchOnAWorker, AnOvertakenResultIsNeverShown) {
    const std::vector<Song> songs = LongList();
    SongListView view = ViewOf(songs);
    // Copied, so it still holds the full list after the view changes.
    const std::vector<size_t> all = view.Visible();
    SongListView plain = ViewOf(songs);
    plain.SetAsyncFrom(static_cast<size_t>(-1));
    auto plainOf = [&](const std::string& q) {
        plain.SetQuery(q);
        return plain.Visible();
    };
    const std::vector<size_t> newest = plainOf("night 12");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Goes back to the full list, since the previous round ended on the matches of "night 12".
        view.SetQuery("");
        Land(view);
        // The first query's search may finish before the next keystroke, or not: either way it
        // must not show.
        view.SetQuery("n");
        // The two waits cover each mix of finished and overtaken searches: round 0 waits only
        // after "night 1", round 1 only after "n", round 2 after neither and round 3 after both.
        if (round % 2 == 1) engine::TaskPool::WaitIdle();
        view.SetQuery("night");
        view.SetQuery("night 1");
        if (round % 3 == 0) engine::TaskPool::WaitIdle();
        view.SetQuery("night 12");
        EXPECT_EQ(view.Visible(), all) << "the last result shown stays until the newest lands";
        // A finished search shows nothing until Poll takes it in. While Poll returns false the old
        // list must stand; once it returns true the list has changed, so the loop ends before the
        // check.
        while (view.pending()) {
            if (view.Poll()) break;
            EXPECT_EQ(view.Visible(), all);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(view.Visible(), newest);
    }
}

// Songs added while a search runs are not lost: the view is worked out again with them.
TEST(SongSearchOnAWorker, SongsAddedDuringASearchAreSearchedToo) {
    std::vector<Song> songs = LongList();
    SongListView view = ViewOf(songs);
    view.SetQuery("night");
    songs.push_back({"Night added late", std::nullopt});
    // Added while the search for "night" has not been taken in. The view answers at once with
    // nothing pending, so no Poll is needed before reading it.
    view.Add(songs.back().name, songs.back().album);
    EXPECT_FALSE(view.pending());
    SongListView plain = ViewOf(songs);
    plain.SetAsyncFrom(static_cast<size_t>(-1));
    plain.SetQuery("night");
    EXPECT_EQ(view.Visible(), plain.Visible());
    // The late song has the last index. Equal results alone would also pass if both views had
    // missed it.
    EXPECT_NE(std::find(view.Visible().begin(), view.Visible().end(), songs.size() - 1), view.Visible().end());
}
