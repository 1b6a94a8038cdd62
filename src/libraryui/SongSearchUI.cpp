/*
 * Feeds typed text into the song screen's query and lets a button step through its sort orders.
 * Both components find the screen by walking up their parents and keep no copy of the query or the
 * sort: they read it from the screen, change it there and then show what it holds. The search
 * field edits the query in Update, while the sort button changes the order on a click and
 * refreshes its label in LateUpdate.
 */
#include "libraryui/SongSearchUI.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/TextInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "libraryui/LoadingPanelUI.h"
#include "libraryui/SelectMusicUIManager.h"
#include "ui/SettingsPanel.h"

namespace libraryui {

namespace {
// Starts at the component's own object and returns the nearest screen above it, or null at the
// root.
SelectMusicUIManager* ScreenOf(const engine::Component& c) {
    for (engine::Transform* t = c.transform(); t; t = t->parent())
        if (auto* screen = t->gameObject()->GetComponent<SelectMusicUIManager>()) return screen;
    return nullptr;
}

// Text goes to the list only while nothing covers it (the settings or the loading panel).
bool ListInFront(const SelectMusicUIManager& screen) {
    if (ui::SettingsPanel::Current()) return false;
    return !screen._loadingPanel || !screen._loadingPanel->gameObject()->activeInHierarchy();
}

// Control characters never belong in a search (a pasted line break, a tab).
std::string Printable(const std::string& typed) {
    // The cast matters where char is signed: the bytes of a UTF-8 character beyond ASCII are 0x80
    // or more and would otherwise count as negative and be dropped.
    std::string out;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}
}  // namespace

SelectMusicUIManager* SongSearchField::Screen() const {
    return ScreenOf(*this);
}

void SongSearchField::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([] { engine::TextInput::SetWanted(true); });
    if (clearButton)
        if (auto* button = clearButton->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { Clear(); });
    Show();
}

void SongSearchField::Clear() {
    if (SelectMusicUIManager* screen = Screen()) screen->SetQuery("");
    Show();
}

bool SongSearchField::HasQuery() const {
    const SelectMusicUIManager* screen = Screen();
    return screen && !screen->query().empty();
}

void SongSearchField::Update() {
    SelectMusicUIManager* screen = Screen();
    if (!screen) return;
    if (ListInFront(*screen)) {
        // Edits a copy and hands it back whole. The frame's backspaces are applied before its
        // typed text, so they erase from the earlier query and not from what was just typed.
        std::string query = screen->query();
        for (int i = 0; i < engine::TextInput::backspaces(); ++i) engine::EraseLastCharacter(query);
        query += Printable(engine::TextInput::typed());
        // Spaces before the first word search nothing (a Space on the list presses instead).
        query.erase(0, query.find_first_not_of(' ') == std::string::npos ? query.size() : query.find_first_not_of(' '));
        // A very long paste keeps its first MaxLength bytes, cut at a character's start.
        if (query.size() > MaxLength) {
            // One byte over the limit is kept on purpose: erasing the last character then brings
            // the text to MaxLength or less, whether that byte ended a character or split one.
            // Cutting at MaxLength first could erase a character that fitted.
            query.resize(MaxLength + 1);
            engine::EraseLastCharacter(query);
        }
        screen->SetQuery(query);
    }
    // Runs even while the list is covered, so a query changed elsewhere still shows.
    Show();
}

void SongSearchField::OnDestroy() {
    // Ends the wish for text input that a click on the field may have set.
    engine::TextInput::SetWanted(false);
}

void SongSearchField::Show() {
    const SelectMusicUIManager* screen = Screen();
    bool empty = !screen || screen->query().empty();
    if (text) {
        std::string shown = empty ? Hint : screen->query();
        if (text->text != shown) text->text = shown;
        text->color.a = empty ? 0.55f : 1.0f;
    }
    // The button should be on exactly when the query is not empty, so equal values mean it is in
    // the wrong state; SetActive is called only then.
    if (clearButton && clearButton->activeSelf() == empty) clearButton->SetActive(!empty);
}

const char* SongSortButton::LabelFor(SongSort sort) {
    switch (sort) {
        case SongSort::AlbumThenName:
            return "By album";
        case SongSort::ArtistThenName:
            return "By artist";
        case SongSort::Name:
            break;
    }
    return "By title";
}

// Clicks go round from title to artist to album and back to title.
SongSort SongSortButton::Next(SongSort sort) {
    switch (sort) {
        case SongSort::Name:
            return SongSort::ArtistThenName;
        case SongSort::ArtistThenName:
            return SongSort::AlbumThenName;
        case SongSort::AlbumThenName:
            break;
    }
    return SongSort::Name;
}

void SongSortButton::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([this] {
            // The screen is looked up at each click, and a click without one does nothing.
            if (SelectMusicUIManager* screen = ScreenOf(*this)) screen->SetSort(Next(screen->sort()));
        });
}

void SongSortButton::LateUpdate() {
    const SelectMusicUIManager* screen = ScreenOf(*this);
    if (label && screen) label->text = LabelFor(screen->sort());
}

}  // namespace libraryui
