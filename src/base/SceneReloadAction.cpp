#include "base/SceneReloadAction.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scenes.h"

namespace base {

void SceneReloadAction::Schedule(float realSeconds) {
    static engine::Handle<SceneReloadAction> action;
    // The world may have been cleared since the last use (tests, shutdown): build it again then.
    if (!action) {
        engine::GameObject* holder = engine::GameObject::Create("SceneReloadAction");
        holder->DontDestroyOnLoad();
        action = holder->AddComponent<SceneReloadAction>();
    }
    action->StartCoroutine(action->ReloadAfter(realSeconds));
}

engine::Routine SceneReloadAction::ReloadAfter(float realSeconds) {
    co_await engine::WaitForSecondsRealtime(realSeconds);
    engine::Scenes::Load(engine::Scenes::activeIndex());
}

}  // namespace base
