#pragma once
#include <memory>

#include "engine/Routine.h"
#include "library/Blackboard.h"
#include "library/PersistentSingleton.h"

namespace library {

/// The persistent component that drives the library's start-up refresh, once per application
/// run: it copies the default song out, asks for the storage permission, then lets the shared
/// Blackboard load the saved library or scan the device. No public operations: it acts in its
/// lifecycle. Its end clears the shared Blackboard.
class BlackboardManager : public PersistentSingleton<BlackboardManager> {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    engine::Routine Startup();
    void ClearBlackboard();

    std::shared_ptr<Blackboard> _blackboard;
};

}  // namespace library
