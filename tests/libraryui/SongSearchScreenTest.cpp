// The song list's order control and search field on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "LibraryScreenFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/input/PointerInput.h"
#include "engine/input/TextInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "libraryui/LibraryScreenParts.h"
#include "libraryui/SongSearchUI.h"
#include "libraryui/SongUI.h"
#include "ui/QuestionPanel.h"
#include "ui/SettingsPanel.h"

using namespace library;
using namespace libraryui;
using namespace ui;
using namespace engine;

namespace {
class SongSearchScreen : public LibraryScreenFixture {
protected:
    // The records are deliberately out of order, and one has no album. Record takes the name from
    // the end of the path, so the names keep their ".mp3".
    const std::vector<Metadata> kSongs = {Record("/m/Track 10.mp3", "Night"), Record("/m/éclair.mp3", "Café"),
                                          Record("/m/Track 2.mp3", "Night"), Record("/m/apple.mp3"),
                                          Record("/m/Banana.mp3", "Café")};
    // The records go in before Open because Loaded is not raised here.
    void OpenWith(const std::vector<Metadata>& records) {
        board->Metadatas = records;
        Open();
        Step();
    }
    void Type(const std::string& text) {
        TextInput::Type(text);
        Step();
    }
    // The names the list shows, top to bottom, as placed on the screen.
    std::vector<std::string> OnScreen() const {
        // The anchored y falls from row to row down the list, so it is negated to make an
        // ascending sort run from top to bottom. Rows are filtered by being active, not by being
        // listed; after a large search, wait until the hidden ones are switched off.
        std::vector<std::pair<float, std::string>> placed;
        for (const auto& song : screen.screen->songs())
            if (song && song->gameObject()->activeInHierarchy())
                placed.emplace_back(-song->GetComponent<RectTransform>()->anchoredPosition().y, song->Name());
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> names;
        for (const auto& p : placed) names.push_back(p.second);
        return names;
    }
    // Gives the hint while the search is empty, so it is not the same as the query.
    std::string FieldText() const { return screen.search->text->text; }
    bool ClearShown() const { return screen.search->clearButton->activeSelf(); }
    void TapSort() {
        screen.sort->GetComponent<Button>()->onClick.Invoke();
        Step();
    }
};

}  // namespace

TEST_F(SongSearchScreen, TheListIsInTitleOrderAndTheLibraryKeepsItsOwn) {
    OpenWith(kSongs);
    EXPECT_EQ(OnScreen(), (std::vector<std::string>{"apple", "Banana", "éclair", "Track 2", "Track 10"}));
    std::vector<std::string> library;
    for (const Metadata& m : *board->Metadatas) library.push_back(*m.SongName);
    EXPECT_EQ(library,
              (std::vector<std::string>{"Track 10.mp3", "éclair.mp3", "Track 2.mp3", "apple.mp3", "Banana.mp3"}));
    EXPECT_EQ(screen.sort->GetComponentInChildren<Text>()->text, "By title");
}

TEST_F(SongSearchScreen, TheOrderControlGoesThroughArtistsAndAlbumsAndTheChoiceIsKept) {
    std::vector<Metadata> songs = kSongs;
    songs[0].Artist = "Zed";   // Track 10
    songs[3].Artist = "Abba";  // apple
    songs[4].Artist = "zed";   // Banana
    OpenWith(songs);
    TapSort();
    EXPECT_EQ(screen.sort->GetComponentInChildren<Text>()->text, "By artist");
    EXPECT_EQ(Prefs::GetString("SONG_SORT"), "artist");
    // Artists blind to case, then albums, then titles; songs without an artist last.
    EXPECT_EQ(OnScreen(), (std::vector<std::string>{"apple", "Banana", "Track 10", "éclair", "Track 2"}));
    TapSort();
    EXPECT_EQ(OnScreen(), (std::vector<std::string>{"Banana", "éclair", "Track 2", "Track 10", "apple"}));
    EXPECT_EQ(screen.sort->GetComponentInChildren<Text>()->text, "By album");
    EXPECT_EQ(Prefs::GetString("SONG_SORT"), "album");
    // A later visit of the screen lists by album at once.
    Destroy(screen.canvas);
    Step();
    Open();
    Step();
    EXPECT_EQ(OnScreen().front(), "Banana");
    TapSort();
    EXPECT_EQ(OnScreen().front(), "apple");
    EXPECT_EQ(Prefs::GetString("SONG_SORT"), "name");
}

TEST_F(SongSearchScreen, TypingNarrowsTheListBackspaceAndClearWiden) {
    OpenWith(kSongs);
    EXPECT_EQ(FieldText(), SongSearchField::Hint);
    EXPECT_FALSE(ClearShown());
    Type("TR");
    EXPECT_EQ(OnScreen(), (std::vector<std::string>{"Track 2", "Track 10"}));
    EXPECT_EQ(FieldText(), "TR");
    EXPECT_TRUE(ClearShown());
    Step();
    EXPECT_EQ(screen.status->text, "2 of 5 songs");
    // The album counts, blind to accents.
    TextInput::Backspace();
    TextInput::Backspace();
    Type("cafe");
    EXPECT_EQ(OnScreen(), (std::vector<std::string>{"Banana", "éclair"}));
    TextInput::Backspace();
    Type("é ecl");
    EXPECT_EQ(FieldText(), "café ecl");
    EXPECT_EQ(OnScreen(), std::vector<std::string>{"éclair"});
    Type("x");
    EXPECT_TRUE(OnScreen().empty());
    screen.search->clearButton->GetComponent<Button>()->onClick.Invoke();
    Step();
    EXPECT_EQ(OnScreen().size(), 5u);
    EXPECT_EQ(FieldText(), SongSearchField::Hint);
    EXPECT_FALSE(ClearShown());
}

TEST_F(SongSearchScreen, EscEmptiesTheSearchFirstAndOnlyThenAsksToQuit) {
    OpenWith(kSongs);
    Type("apple");
    ASSERT_EQ(OnScreen().size(), 1u);
    PointerInput::KeyDown(NavKey::Back);
    Step();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(QuestionPanel::Current(LibraryBackKey::QuitQuestion), nullptr);
    EXPECT_EQ(OnScreen().size(), 5u);
    PointerInput::KeyDown(NavKey::Back);
    Step();
    EXPECT_NE(QuestionPanel::Current(LibraryBackKey::QuitQuestion), nullptr);
    EXPECT_FALSE(Application::quitRequested());
}

// Typed words keep their spaces (Space is typed, not a press, while there is a search); a
// space before any word is no search.
TEST_F(SongSearchScreen, SpacesBetweenWordsAreTypedAndLeadingOnesDropped) {
    OpenWith(kSongs);
    Type(" ");
    EXPECT_EQ(OnScreen().size(), 5u);
    Type("ap");
    PointerInput::KeyDown(NavKey::Space);
    Type(" ");
    EXPECT_EQ(screen.screen->query(), "ap ");
    EXPECT_EQ(SongUI::_clickSongUI.get(), nullptr) << "the space pressed the focused entry";
    // Also with the focus on another control (the order control): the space is typed only.
    UiFocus::Focus(screen.sort);
    const SongSort before = screen.screen->sort();
    PointerInput::KeyDown(NavKey::Space);
    Type(" ");
    Type("x");
    EXPECT_EQ(screen.screen->query(), "ap  x");
    EXPECT_EQ(screen.screen->sort(), before) << "the space pressed the order control";
}

TEST_F(SongSearchScreen, TextGoesNowhereWhileTheSettingsCoverTheList) {
    OpenWith(kSongs);
    SettingsPanel::Open();
    Step();
    Type("apple");
    EXPECT_EQ(OnScreen().size(), 5u);
    SettingsPanel::Current()->Close();
    Step();
    Type("ban");
    EXPECT_EQ(OnScreen(), std::vector<std::string>{"Banana"});
}

TEST_F(SongSearchScreen, ControlCharactersAreDroppedAndALongPasteIsCutAtACharacter) {
    OpenWith(kSongs);
    Type("ap\n\tple");
    // The newline and the tab vanish without leaving a space, so the text stays one word.
    EXPECT_EQ(screen.screen->query(), "apple");
    TextInput::Backspace();
    Step();
    std::string paste;
    while (paste.size() < 3 * SongSearchField::MaxLength) paste += "é";
    Type(paste);
    const std::string& query = screen.screen->query();
    // The limit is in bytes and é takes two in UTF-8. A cut that falls inside a character has to
    // step back a byte, so the length may end just under the limit.
    EXPECT_LE(query.size(), SongSearchField::MaxLength);
    // The "appl" left by the backspace is still in front: the paste is appended and cut, not
    // refused and not put in its place.
    EXPECT_EQ(query.substr(0, 4), "appl");
    EXPECT_EQ(query.substr(query.size() - 2), "é") << "no cut half character at the end";
}

TEST_F(SongSearchScreen, ATapOnTheFieldAsksForTextInput) {
    OpenWith(kSongs);
    std::vector<bool> asked;
    TextInput::SetPlatformHook([&](bool wanted) { asked.push_back(wanted); });
    screen.search->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(TextInput::wanted());
    // Destroying the screen must withdraw its request for text input, or the platform would go on
    // being asked for it with no field left.
    Destroy(screen.canvas);
    Step();
    EXPECT_FALSE(TextInput::wanted());
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    // The hook holds a reference to the local vector, so it is removed before the test returns.
    TextInput::SetPlatformHook({});
}

// However long the list, only the rows on and near the screen are switched on and placed; a
// search over thousands of songs runs on a worker, the list keeps its rows until the result
// lands, then shows the result's first rows at the top.
TEST_F(SongSearchScreen, ALongListSwitchesOnOnlyTheRowsNearTheView) {
    std::vector<Metadata> records;
    for (int i = 0; i < 6000; ++i) records.push_back(Record("/m/song " + std::to_string(i) + ".mp3"));
    OpenWith(records);
    auto activeCount = [&] {
        size_t n = 0;
        for (const auto& song : screen.screen->songs()) n += song->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(screen.screen->songs().size(), 6000u);
    EXPECT_EQ(screen.screen->shownCount(), 6000u);
    const size_t near = activeCount();
    EXPECT_GT(near, 5u);
    EXPECT_LT(near, 100u) << "a few screens' rows, not the whole list's";
    EXPECT_EQ(screen.screen->onScreenSongs().size(), near);
    // The list is as tall as all its rows, so the scroll bar tells the whole length.
    auto* list = screen.list->gameObject()->GetComponent<RectTransform>();
    const float tall = list->rect().size.y;
    EXPECT_GT(tall, 6000.0f * 50.0f);
    // Names sort naturally: song 0, 1, 2, ...
    std::vector<std::string> names = OnScreen();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "song 0");
    EXPECT_EQ(names[1], "song 1");

    size_t with39 = 0;
    for (int i = 0; i < 6000; ++i) with39 += std::to_string(i).find("39") != std::string::npos ? 1 : 0;
    screen.screen->SetQuery("song 39");
    EXPECT_TRUE(screen.screen->searching()) << "a long list searches on a worker";
    EXPECT_EQ(OnScreen(), names) << "the rows stay until the result lands";
    ASSERT_TRUE(WaitFor([&] { return !screen.screen->searching(); }));
    Step();
    EXPECT_EQ(screen.screen->shownCount(), with39);
    names = OnScreen();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "song 39");
    EXPECT_EQ(names[1], "song 139");
    EXPECT_LT(activeCount(), 100u);
    EXPECT_LT(list->rect().size.y, tall / 10.0f) << "the list is as tall as the result";

    // At the bottom of the result: its last rows, and still only a few switched on.
    screen.scroll->SetVerticalNormalizedPosition(0.0f);
    Step(2);
    names = OnScreen();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "song 5939");
    EXPECT_LT(activeCount(), 100u);

    // Emptying the search shows every song again, from the top.
    screen.screen->SetQuery("");
    ASSERT_TRUE(WaitFor([&] { return !screen.screen->searching(); }));
    screen.scroll->SetVerticalNormalizedPosition(1.0f);
    Step(2);
    EXPECT_EQ(screen.screen->shownCount(), 6000u);
    EXPECT_EQ(OnScreen().front(), "song 0");
    EXPECT_LT(activeCount(), 100u);
}

// A new search shows its matches from the top, wherever the list was scrolled to.
TEST_F(SongSearchScreen, ANewSearchScrollsTheListToTheTop) {
    std::vector<Metadata> records;
    for (int i = 0; i < 60; ++i) records.push_back(Record("/m/song " + std::to_string(i) + ".mp3"));
    OpenWith(records);
    screen.scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    ASSERT_GT(screen.scroll->content->anchoredPosition().y, 1000.0f) << "scrolled to the bottom";
    Type("song 1");
    EXPECT_EQ(screen.scroll->content->anchoredPosition().y, 0.0f);
    EXPECT_EQ(OnScreen().front(), "song 1");
}
