#pragma once
#include "engine/World.h"

namespace settings {

/// The program's one T, set back to T() whenever the world is cleared (as the mixer's bus
/// volumes are), so that state set during one run or test does not reach the next.
template <class T>
T& ClearedWithWorld() {
    // Never destroyed: the world may still be cleared while the program shuts down.
    static T* shared = [] {
        auto* t = new T();
        engine::World::Get().AddClearHook([t] { *t = T(); });
        return t;
    }();
    return *shared;
}

}  // namespace settings
