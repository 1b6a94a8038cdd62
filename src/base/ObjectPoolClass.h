#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace base {

/// One template of the pool manager, set up with the scene.
struct ObjectPoolClass {
    /// The template; its name is the pool's lookup key. Keep it inactive, so that it takes no
    /// part in the frame and its copies wake only when spawned.
    engine::Handle<engine::GameObject> templateObject;
    /// Copies made when the pool manager starts; the manager's default amount when 0 or less.
    std::int32_t numberToPreSpawnAtStart = 0;
};

}  // namespace base
