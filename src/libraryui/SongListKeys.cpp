#include "libraryui/SongListKeys.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/EventSystem.h"
#include "libraryui/PlayBtnUI.h"
#include "libraryui/SelectMusicUIManager.h"
#include "libraryui/SongSearchUI.h"
#include "libraryui/SongUI.h"

namespace libraryui {

void SongListKeys::Choose(SongUI* song) {
    if (!song || !screen) return;
    if (SongUI::_clickSongUI.get() != song) screen->OnSongUIClicked(song);
    // A long list switches on only the rows near its view: the chosen one is brought there.
    screen->BringIntoView(song);
    engine::UiFocus::Focus(song->gameObject());
}

bool SongListKeys::OnFocusKey(engine::NavKey key, engine::GameObject* focused) {
    using engine::NavKey;
    if (!screen) return false;
    SongUI* entry = focused ? focused->GetComponent<SongUI>() : nullptr;
    const bool onSearch = search && focused && focused->transform()->IsChildOf(search->transform());
    if (key == NavKey::Tab || key == NavKey::BackTab) {
        engine::UiFocus::Next(key == NavKey::Tab ? 1 : -1);
        // Into the list: on the selected song, when it is in sight.
        engine::GameObject* now = engine::UiFocus::focused();
        SongUI* selected = SongUI::_clickSongUI.get();
        if (now && now->GetComponent<SongUI>() && selected && selected->gameObject() != now && !entry &&
            screen->IsShown(selected) && selected->gameObject()->activeInHierarchy())
            engine::UiFocus::Focus(selected->gameObject());
        return true;
    }
    // A space between the words of a search is typed, not a press, wherever the focus is.
    if (key == NavKey::Space && search && search->HasQuery()) return true;
    if (!entry && !onSearch) return false;
    const std::vector<SongUI*> shown = screen->visibleSongs();
    switch (key) {
        case NavKey::Up:
        case NavKey::Down: {
            if (shown.empty()) return false;
            auto at = std::find(shown.begin(), shown.end(), SongUI::_clickSongUI.get());
            if (onSearch) {
                // From the search field Down goes into the list, at the selected song if shown.
                if (key == NavKey::Up) return false;
                Choose(at != shown.end() ? *at : shown.front());
                return true;
            }
            if (at == shown.end()) {
                // Nothing selected yet: the focused entry is the first choice.
                auto focusedAt = std::find(shown.begin(), shown.end(), entry);
                Choose(focusedAt != shown.end() ? *focusedAt : shown.front());
                return true;
            }
            // Past either end the focus leaves the list (the search field above, Play below).
            if (key == NavKey::Up && at == shown.begin()) return false;
            if (key == NavKey::Down && at + 1 == shown.end()) return false;
            Choose(key == NavKey::Up ? *(at - 1) : *(at + 1));
            return true;
        }
        case NavKey::Enter: {
            if (entry)
                Choose(entry);
            else if (!SongUI::_clickSongUI.get() && !shown.empty())
                Choose(shown.front());
            if (play && SongUI::_clickSongUI.get()) engine::EventSystem::Press(play->gameObject());
            return true;
        }
        case NavKey::Space:
            // On the search field a space is typed (an empty search drops it).
            return onSearch;
        default:
            return false;
    }
}

void SongListKeys::Update() {
    if (_startFocused || !screen) return;
    // A player who moved the focus before the songs were listed keeps it where it went.
    if (engine::PointerInput::AnyKeyPressed()) {
        _startFocused = true;
        return;
    }
    // Once the list shows with a song selected (back from a run), the focus starts on it.
    SongUI* selected = SongUI::_clickSongUI.get();
    if (screen->songs().empty()) return;
    _startFocused = true;
    if (selected && screen->IsShown(selected)) engine::UiFocus::Focus(selected->gameObject());
}

}  // namespace libraryui
