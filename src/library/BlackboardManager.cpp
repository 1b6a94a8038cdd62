#include "library/BlackboardManager.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"

namespace library {

void BlackboardManager::Awake() {
    // The base call registers this object, so it must come before the comparison with Instance()
    // below.
    PersistentSingleton<BlackboardManager>::Awake();
    // A duplicate that discards itself never holds, and so never clears, the shared state.
    if (Instance() == this) _blackboard = Blackboard::GetInstance();
}

void BlackboardManager::Start() {
    if (Instance() != this || !_blackboard) return;
    StartCoroutine("Startup", Startup());
}

engine::Routine BlackboardManager::Startup() {
    // Without the copy the library may lack the default song, but the rest still works.
    try {
        co_await SongsScanner::ExtractDefaultSongCoroutine();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The default song could not be copied: ") + e.what());
    } catch (...) {
        engine::Log::Error("The default song could not be copied");
    }
    auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>();
    if (permissions) {
        // The game's own question waits for the player's answer without holding the frames.
        permissions->RequestReadPermissionAsync();
    } else {
        engine::Log::Warning("No PermissionManager is loaded: reading the music folder is not asked for");
    }
    // Frame by frame, with nothing but plain locals across the suspension (the compiler's
    // coroutines mishandle temporaries that hold captures there).
    engine::Handle<PermissionManager> asking(permissions);
    while (asking.get() && !asking.get()->asked()) {
        engine::detail::WaitAwaiter nextFrame = engine::NextFrame();
        co_await nextFrame;
    }
    if (_blackboard) _blackboard->OnStart(*this);
}

void BlackboardManager::ClearBlackboard() {
    if (_blackboard) _blackboard->Clear();
}

void BlackboardManager::OnDestroy() {
    ClearBlackboard();
    PersistentSingleton<BlackboardManager>::OnDestroy();
}

void BlackboardManager::OnApplicationQuit() {
    ClearBlackboard();
    PersistentSingleton<BlackboardManager>::OnApplicationQuit();
}

}  // namespace library
