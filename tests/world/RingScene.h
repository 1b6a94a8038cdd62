#pragma once
#include <vector>

#include "MiniTube.h"
#include "base/ObjectPooling.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "world/CubePlatform.h"
#include "world/PlatformParent.h"
#include "world/RingBuilder.h"

/// A run scene for ring tests: the mini tube's player with every floor sector open (the rings
/// are the floor), a session that lays no rings by itself, and a pool with ring and point
/// templates (points carry no content).
struct RingScene {
    MiniTube tube{{0, 1, 2, 3, 4, 5, 6, 7}};
    core::GameManager* session = nullptr;
    base::ObjectPooling* pool = nullptr;

    explicit RingScene(float pointSpeed = 0.0f) {
        session = engine::GameObject::Create("GameManager")->AddComponent<core::GameManager>(pointSpeed, 0);
        engine::GameObject* point = engine::GameObject::Create(world::CubePlatform::pointTemplate, nullptr, false);
        point->SetBuilder([](engine::GameObject&) {});
        pool = engine::GameObject::Create("ObjectPooling")
                   ->AddComponent<base::ObjectPooling>(
                       std::vector<base::ObjectPoolClass>{{world::RingBuilder::CreateTemplate(), 4}, {point, 4}});
    }

    /// A ring built in the scene at depth z.
    static world::PlatformParent* Ring(float z = 0.0f) {
        engine::GameObject* ring = engine::GameObject::Create("Ring");
        ring->transform()->SetPosition({0.0f, 0.0f, z});
        return world::RingBuilder::Build(*ring);
    }
    /// Turns the pivot so that the player rides in sector k.
    void PutPlayerInSector(int k) {
        tube.pivot->transform()->SetEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(k)});
    }
    /// Points spawned and still active.
    std::vector<engine::GameObject*> ActivePoints() const {
        std::vector<engine::GameObject*> out;
        for (auto& copy : pool->pooledObjects[1])
            if (copy && copy->activeSelf()) out.push_back(copy.get());
        return out;
    }
    /// Returns every point to the pool.
    void ClearPoints() const {
        for (engine::GameObject* p : ActivePoints()) p->SetActive(false);
    }
};
