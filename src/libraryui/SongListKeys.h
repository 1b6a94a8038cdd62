#pragma once
#include "engine/Component.h"
#include "engine/ui/UiFocus.h"

namespace libraryui {

class PlayBtnUI;
class SelectMusicUIManager;
class SongSearchField;
class SongUI;

/// The song list's keys, on top of the UI's focus (engine::UiFocus): while the focus is on an
/// entry or on the search field, Up and Down select the previous or next song shown (the focus
/// goes with the selection, which scrolls into view), Enter plays the selected song (the focused
/// entry's, selecting it first), and Space types a space while there is a search. Tab into the
/// list lands on the selected song when it is in sight. When the list first shows with a song
/// selected, the focus starts on it, unless a key was pressed on the screen before that.
class SongListKeys : public engine::Component, public engine::FocusKeyHandler {
public:
    SelectMusicUIManager* screen = nullptr;
    SongSearchField* search = nullptr;
    PlayBtnUI* play = nullptr;

    bool OnFocusKey(engine::NavKey key, engine::GameObject* focused) override;
    void Update() override;

private:
    // Selects a song and gives its entry the focus.
    void Choose(SongUI* song);
    bool _startFocused = false;
};

}  // namespace libraryui
