#pragma once
#include "engine/World.h"

namespace engine {

/// The program's one T, set back to T() whenever the world is cleared (as the mixer's bus
/// volumes are), so that state set during one run or test does not reach the next: the
/// service a layer's process-wide state (the player's settings, who holds the time scale)
/// sits in.
template <class T>
T& ClearedWithWorld() {
    // Never destroyed: the world may still be cleared while the program shuts down.
    static T* shared = [] {
        auto* t = new T();
        World::Get().AddClearHook([t] { *t = T(); });
        return t;
    }();
    return *shared;
}

}  // namespace engine
