#include "libraryui/LibraryNavigation.h"

#include "engine/Scenes.h"
#include "engine/input/PointerInput.h"
#include "library/SceneManager.h"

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
    if (engine::PointerInput::KeyPressed(engine::NavKey::Back)) LibraryNavigation::BackToLibrary();
}
