#include "library/BlackboardManager.h"

#include <exception>

#include "engine/Log.h"
#include "engine/World.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"

void BlackboardManager::Awake() {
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
    auto extraction = SongsScanner::ExtractDefaultSongCoroutine();
    // GCC 12 destroys lambda temporaries of a co_await expression twice (the captured
    // task would lose a reference): the awaiter is a named local instead.
    auto extractionDone = engine::WaitUntil([extraction] { return extraction.IsDone(); });
    co_await extractionDone;
    if (extraction.failed()) {
        try {
            std::rethrow_exception(extraction.error());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The default song could not be copied: ") + e.what());
        } catch (...) {
            engine::Log::Error("The default song could not be copied");
        }
    }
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
