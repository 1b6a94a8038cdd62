#pragma once
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace base {

/// A bounded pool of copies of a single template.
class ObjectPool {
public:
    /// Makes initialPoolSize inactive copies of obj at the origin; they survive scene loads.
    ObjectPool(engine::GameObject* obj, std::int32_t initialPoolSize, std::int32_t maxPoolSize);

    /// The first copy that is switched off, switched on; a new active copy while the pool holds
    /// fewer than maxPoolSize copies; otherwise nullptr.
    engine::GameObject* GetObject();

    /// The copies.
    std::vector<engine::Handle<engine::GameObject>> pooledObjects;
    /// The template.
    engine::Handle<engine::GameObject> pooledObj;
    /// The most copies the pool may hold.
    std::int32_t maxPoolSize = 0;

private:
    engine::GameObject* MakeCopy() const;
};

}  // namespace base
