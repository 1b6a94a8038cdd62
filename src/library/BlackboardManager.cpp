/*
 * Runs the library's start-up as one coroutine. Awake takes the shared Blackboard for the
 * registered instance alone, so a null `_blackboard` marks a duplicate, which Start and
 * ClearBlackboard then pass over. Startup goes on after a failed copy or a missing
 * PermissionManager, so the Blackboard still gets its OnStart.
 */
#include "library/BlackboardManager.h"

#include <exception>

#include "engine/Log.h"
#include "engine/World.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"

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
    // RequestReadPermission returns once the user has answered, so OnStart below runs with the
    // answer known.
    if (auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>()) {
        permissions->RequestReadPermission();
    } else {
        engine::Log::Warning("No PermissionManager is loaded: reading the music folder is not asked for");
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
