#pragma once
#include "engine/Component.h"

namespace libraryui {

/// The ways back from the run to the song list, for the run's menus and keys.
class LibraryNavigation {
public:
    LibraryNavigation() = delete;
    /// Goes back to the song list through the persistent scene manager; when the run was started
    /// on its own (no manager exists), loads "MusicLibrary" directly, which creates the managers.
    static void BackToLibrary();
};

/// The Songs button of the run's game-over menu: back to the song list.
class ButtonSongs : public engine::Component {
public:
    void OnClickedSongs();
};

/// In the run: the back key closes the topmost panel (the pause panel resumes the run), pauses
/// a run that is on, or else goes back to the song list.
class RunBackKey : public engine::Component {
public:
    void Update() override;
};

}  // namespace libraryui
