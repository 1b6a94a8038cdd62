/*
 * Takes the player from the run back to the song list: the Songs button and the back key's last
 * resort both go through BackToLibrary.
 */
#include "libraryui/LibraryNavigation.h"

#include "engine/Scenes.h"
#include "engine/input/PointerInput.h"
#include "library/SceneManager.h"
#include "ui/BackClosable.h"
#include "ui/PauseMenu.h"

using namespace library;
using namespace ui;

namespace libraryui {

void LibraryNavigation::BackToLibrary() {
    if (SceneManager* scenes = SceneManager::Instance()) {
        scenes->LoadMusicLibrary();
        return;
    }
    engine::Scenes::Load(SceneManager::MusicLibraryScene);
}

void ButtonSongs::OnClickedSongs() {
    LibraryNavigation::BackToLibrary();
}

void RunBackKey::Update() {
    if (!engine::PointerInput::KeyPressed(engine::NavKey::Back)) return;
    // The order matters: closing a panel uses up the press, so one press never both closes a panel
    // and pauses.
    if (BackClosable::CloseTopmost()) return;
    if (PauseMenu* pause = PauseMenu::Current(); pause && pause->canPause()) {
        pause->Pause();
        return;
    }
    LibraryNavigation::BackToLibrary();
}

}  // namespace libraryui
