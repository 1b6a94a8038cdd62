#include "app/MusicLibraryScene.h"

#include "ads/AddAdsManager.h"
#include "app/LibraryServices.h"
#include "engine/Application.h"
#include "engine/Scenes.h"
#include "library/SceneManager.h"
#include "libraryui/LibraryScreenLayout.h"
#include "ui/FlashNotice.h"

namespace app {

void RegisterMusicLibraryScene() {
    engine::Scenes::Register(SceneManager::MusicLibraryScene, [] {
        // The managers come first: the screen subscribes to them when it wakes. On a later
        // visit the new copies give way to the ones that persist.
        CreateLibraryManagers();
        LibraryScreenLayout::Build();
        // The bottom banner, in the strip the screen leaves free for it.
        AddAdsManager();
        // On the very first launch: the background flashes with the music, and a setting tones
        // it down. Headless runs have no one to read it (and never wait for an answer).
        if (engine::Application::platform() != engine::RuntimePlatform::Headless) FlashNotice::ShowOnce();
    });
}

}  // namespace app
