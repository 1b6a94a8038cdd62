/*
 * Hands out copies of named templates and takes them back by deactivation. Awake fills one list of
 * copies per template; each Spawn goes through Take and GetPooledItem, which returns a free copy
 * or has AddCopy make another. The template and copy vectors are parallel, so an index must mean
 * the same template in both. When the reload event arrives, the manager's children are destroyed.
 */
#include "base/ObjectPooling.h"

#include "base/EventManager.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

namespace base {

namespace {
const char* const kOutOfObjects = "Warning: Pool is out of objects.\nTry enabling 'Pool Expand' option.";
}  // namespace

ObjectPooling::ObjectPooling(std::vector<ObjectPoolClass> poolingObjects, std::int32_t defaultPoolAmount)
    : poolingObjects(std::move(poolingObjects)), defaultPoolAmount(defaultPoolAmount) {}

void ObjectPooling::Awake() {
    // Sized up front for every entry, so a skipped empty template still has its own empty list and
    // later indices stay aligned.
    pooledObjects.assign(poolingObjects.size(), {});
    for (size_t i = 0; i < poolingObjects.size(); ++i) {
        if (!poolingObjects[i].templateObject) {
            engine::Log::Error("ObjectPooling: entry " + std::to_string(i) + " has no template object");
            continue;
        }
        const std::int32_t wanted = poolingObjects[i].numberToPreSpawnAtStart;
        // With the default of 10, a wanted count of 3 makes 3 copies, while 0 or -1 makes 10.
        const std::int32_t n = wanted > 0 ? wanted : defaultPoolAmount;
        for (std::int32_t k = 0; k < n; ++k) AddCopy(i);
    }
}

void ObjectPooling::OnEnable() {
    _reloadSub = EventManager::OnReloadSceneEvent.Connect(this, &ObjectPooling::OnReloadSceneEvent);
}

engine::GameObject* ObjectPooling::AddCopy(size_t index) {
    // Parenting the copy to the manager is what lets OnReloadSceneEvent find it.
    engine::GameObject* copy = engine::GameObject::Instantiate(*poolingObjects[index].templateObject, transform());
    copy->SetActive(false);
    pooledObjects[index].emplace_back(copy);
    return copy;
}

engine::GameObject* ObjectPooling::GetPooledItem(const std::string& itemType) {
    for (size_t i = 0; i < poolingObjects.size() && i < pooledObjects.size(); ++i) {
        engine::GameObject* templateObject = poolingObjects[i].templateObject.get();
        // Names are compared exactly and the first match decides the result, so a later template
        // with the same name is not reached.
        if (!templateObject || templateObject->name() != itemType) continue;
        for (auto& handle : pooledObjects[i]) {
            // A copy destroyed by someone else reads empty and is simply passed over.
            engine::GameObject* copy = handle.get();
            // State in the hierarchy counts, not the copy's own flag: a copy still switched on
            // under an inactive parent is treated as free.
            if (copy && !copy->activeInHierarchy()) return copy;
        }
        return AddCopy(i);
    }
    return nullptr;
}

engine::GameObject* ObjectPooling::Take(const std::string& itemType) {
    engine::GameObject* item = GetPooledItem(itemType);
    // Since the lists grow on demand, this is reached when no existing template has the name, not
    // when its copies are all in use.
    if (!item) engine::Log::Warning(kOutOfObjects);
    return item;
}

engine::GameObject* ObjectPooling::Spawn(const std::string& itemType) {
    engine::GameObject* item = Take(itemType);
    if (item) item->SetActive(true);
    return item;
}

engine::GameObject* ObjectPooling::Spawn(const std::string& itemType, const glm::vec3& itemPosition,
                                         const glm::quat& itemRotation) {
    engine::GameObject* item = Take(itemType);
    if (!item) return nullptr;
    item->transform()->SetPosition(itemPosition);
    item->transform()->SetRotation(itemRotation);
    item->SetActive(true);
    return item;
}

engine::GameObject* ObjectPooling::Spawn(const std::string& itemType, const glm::vec3& itemPosition,
                                         const glm::quat& itemRotation, engine::Transform* myParent) {
    engine::GameObject* item = Take(itemType);
    if (!item) return nullptr;
    item->transform()->SetPosition(itemPosition);
    item->transform()->SetRotation(itemRotation);
    item->transform()->SetParent(myParent, true);
    item->SetActive(true);
    return item;
}

void ObjectPooling::Despawn(engine::GameObject* myObject) {
    if (myObject) myObject->SetActive(false);
}

void ObjectPooling::PlayEffect(engine::GameObject* particleEffect, int particlesAmount) {
    if (!particleEffect) return;
    if (auto* ps = particleEffect->GetComponent<engine::ParticleSystem>()) ps->Emit(particlesAmount);
}

void ObjectPooling::PlaySound(engine::GameObject* soundSource) {
    if (!soundSource) return;
    if (auto* source = soundSource->GetComponent<engine::AudioSource>()) {
        // A pooled object's sound is an effect: the player's effects volume applies.
        source->group = engine::AudioGroup::Effects;
        source->PlayOneShot(source->clip());
    }
}

void ObjectPooling::OnReloadSceneEvent() {
    // Walks the children rather than the handle lists, which keep their entries; GetPooledItem
    // passes over those once they read empty.
    for (engine::Transform* child : transform()->children()) engine::Destroy(child->gameObject());
}

}  // namespace base
