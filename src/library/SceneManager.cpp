#include "library/SceneManager.h"

#include "engine/Scenes.h"

namespace library {

void SceneManager::LoadGameplay() {
    LoadingScene.Raise(SceneType::Gameplay);
    engine::Scenes::Load(GameplayScene);
}

void SceneManager::LoadGameplayAsync() {
    LoadingScene.Raise(SceneType::Gameplay);
    StartCoroutine("LoadGameplayAsyncCoroutine", LoadGameplayAsyncCoroutine());
}

engine::Routine SceneManager::LoadGameplayAsyncCoroutine() {
    auto load = engine::Scenes::LoadAsync(GameplayScene);
    // An unknown scene has been logged by the scene list; there is nothing to wait for.
    if (!load) co_return;
    while (!load->isDone) co_await engine::NextFrame();
}

void SceneManager::LoadMusicLibrary() {
    LoadingScene.Raise(SceneType::MusicLibrary);
    engine::Scenes::Load(MusicLibraryScene);
}

}  // namespace library
