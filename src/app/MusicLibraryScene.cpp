#include "app/MusicLibraryScene.h"

#include "ads/AddAdsManager.h"
#include "app/LibraryServices.h"
#include "engine/Scenes.h"
#include "library/SceneManager.h"
#include "libraryui/LibraryScreenLayout.h"

namespace app {

void RegisterMusicLibraryScene() {
    engine::Scenes::Register(SceneManager::MusicLibraryScene, [] {
        // The managers come first: the screen subscribes to them when it wakes. On a later
        // visit the new copies give way to the ones that persist.
        CreateLibraryManagers();
        LibraryScreenLayout::Build();
        // The bottom banner, in the strip the screen leaves free for it.
        AddAdsManager();
    });
}

}  // namespace app
