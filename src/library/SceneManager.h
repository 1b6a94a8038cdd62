#pragma once
#include "engine/Routine.h"
#include "library/CallbackList.h"
#include "library/PersistentSingleton.h"
#include "library/SceneType.h"

namespace library {

/// The one persistent scene switcher between "MusicLibrary" and "Tunnel"; reached through
/// `SceneManager::Instance()`. Each switch first tells `LoadingScene` which scene comes.
class SceneManager : public PersistentSingleton<SceneManager> {
public:
    /// Scene names.
    static constexpr const char* MusicLibraryScene = "MusicLibrary";
    static constexpr const char* GameplayScene = "Tunnel";

    /// Raised just before a scene switch begins, with the scene that comes.
    CallbackList<SceneType> LoadingScene{"LoadingScene"};

    /// Raises LoadingScene(Gameplay), then loads "Tunnel" at once (at the end of this frame),
    /// replacing the loaded scenes.
    void LoadGameplay();
    /// Raises LoadingScene(Gameplay), then loads "Tunnel" in the background in a routine of
    /// this manager, which survives the switch.
    void LoadGameplayAsync();
    /// Raises LoadingScene(MusicLibrary), then loads "MusicLibrary" at once, replacing the
    /// loaded scenes.
    void LoadMusicLibrary();

private:
    engine::Routine LoadGameplayAsyncCoroutine();
};

}  // namespace library
