#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/MonoBehaviorHelper.h"
#include "base/ObjectPoolClass.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace base {

/// The run scene's pool manager: ready copies of named templates, handed out by name and
/// grown on demand.
///
/// A copy is free while it is inactive in the hierarchy; spawning activates it and despawning
/// deactivates it. Every copy is a child of the manager's own object, and all of them are
/// destroyed when the scene is about to reload.
class ObjectPooling final : public MonoBehaviorHelper {
public:
    ObjectPooling() = default;
    /// A manager with its templates, for scene builders (the pools fill when it wakes).
    explicit ObjectPooling(std::vector<ObjectPoolClass> poolingObjects, std::int32_t defaultPoolAmount = 10);

    /// An inactive free copy of the named template, activated; nullptr (with a warning) for a
    /// name that no template has.
    engine::GameObject* Spawn(const std::string& itemType);
    /// As Spawn, with the copy's world position and rotation set before it wakes.
    engine::GameObject* Spawn(const std::string& itemType, const glm::vec3& itemPosition,
                              const glm::quat& itemRotation);
    /// As Spawn, also moving the copy under a parent before it wakes.
    engine::GameObject* Spawn(const std::string& itemType, const glm::vec3& itemPosition, const glm::quat& itemRotation,
                              engine::Transform* myParent);
    /// A free copy of the named template, still inactive, made anew when every copy is in use;
    /// nullptr for a name that no template has.
    engine::GameObject* GetPooledItem(const std::string& itemType);
    /// Returns an object to its pool by deactivating it.
    static void Despawn(engine::GameObject* myObject);
    /// Emits particlesAmount particles at once from the object's particle system, if it has one.
    static void PlayEffect(engine::GameObject* particleEffect, int particlesAmount);
    /// Plays the object's audio source's own clip once on it, overlapping, if it has a source.
    static void PlaySound(engine::GameObject* soundSource);

    /// Bus handler: the scene is about to reload, so every copy goes.
    void OnReloadSceneEvent();

    /// The templates, in lookup order.
    std::vector<ObjectPoolClass> poolingObjects;
    /// The copies of each template, at the template's index.
    std::vector<std::vector<engine::Handle<engine::GameObject>>> pooledObjects;
    /// Copies made of a template whose pre-spawn count is 0 or less.
    std::int32_t defaultPoolAmount = 10;

    void Awake() override;
    void OnEnable() override;

private:
    engine::GameObject* AddCopy(size_t index);
    engine::GameObject* Take(const std::string& itemType);
    // Released right after each OnDisable.
    Subscription _reloadSub;
};

}  // namespace base
