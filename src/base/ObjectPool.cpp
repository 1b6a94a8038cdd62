/*
 * Keeps a capped set of copies of one template and reuses whichever is switched off. The
 * constructor and GetObject both build copies through MakeCopy; a caller gives one back by
 * deactivating it, since there is no release call.
 */
#include "base/ObjectPool.h"

#include "engine/Log.h"
#include "engine/Transform.h"

namespace base {

ObjectPool::ObjectPool(engine::GameObject* obj, std::int32_t initialPoolSize, std::int32_t maxPoolSize)
    : pooledObj(obj), maxPoolSize(maxPoolSize) {
    if (!obj) {
        engine::Log::Error("ObjectPool: no template object, so the pool stays empty");
        return;
    }
    for (std::int32_t i = 0; i < initialPoolSize; ++i) {
        engine::GameObject* copy = MakeCopy();
        copy->SetActive(false);
        copy->DontDestroyOnLoad();
        pooledObjects.emplace_back(copy);
    }
}

engine::GameObject* ObjectPool::MakeCopy() const {
    engine::GameObject* copy = engine::GameObject::Instantiate(*pooledObj);
    copy->transform()->SetPosition(glm::vec3(0.0f));
    copy->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

engine::GameObject* ObjectPool::GetObject() {
    // Copies made on demand die with their scene; a destroyed copy no longer counts as held.
    std::erase_if(pooledObjects, [](const engine::Handle<engine::GameObject>& h) { return !h; });
    for (auto& handle : pooledObjects) {
        if (!handle->activeSelf()) {
            handle->SetActive(true);
            return handle.get();
        }
    }
    // The cap counts live copies, because dead handles were erased above: with a cap of 5 and 5
    // active copies the result is null, but once one of them is destroyed a new copy fits.
    if (!pooledObj || static_cast<std::int32_t>(pooledObjects.size()) >= maxPoolSize) return nullptr;
    engine::GameObject* copy = MakeCopy();
    copy->SetActive(true);
    pooledObjects.emplace_back(copy);
    return copy;
}

}  // namespace base
