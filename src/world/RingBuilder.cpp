#include "world/RingBuilder.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "world/CubePlatform.h"
#include "world/PlatformParent.h"
#include "world/TubeGeometry.h"

namespace {
void BuildCube(engine::GameObject& ring, int k) {
    engine::GameObject* cube = engine::GameObject::Create("Cube " + std::to_string(k), ring.transform());
    engine::Transform* t = cube->transform();
    t->SetLocalPosition(TubeGeometry::SectorCentre(k, TubeGeometry::cubeCentreRadius, 0.0f));
    t->SetLocalEulerAngles({0.0f, 0.0f, TubeGeometry::SectorAngle(k)});

    auto* renderer = cube->AddComponent<engine::Renderer>();
    auto* collider = cube->AddComponent<engine::BoxCollider>(
        glm::vec3(TubeGeometry::cubeWidth, TubeGeometry::cubeThickness, TubeGeometry::cubeColliderLength));

    // The cube's own +y points at the axis, so its inner face is half a thickness up.
    engine::GameObject* marker = engine::GameObject::Create(RingBuilder::itemMarkerName, t);
    marker->transform()->SetLocalPosition({0.0f, TubeGeometry::cubeThickness * 0.5f + TubeGeometry::itemHeight, 0.0f});

    // Added once the cube is in place: it captures its home position when it wakes.
    auto* platform = cube->AddComponent<CubePlatform>();
    platform->m_renderer = renderer;
    platform->m_collider = collider;
    platform->m_itemPosition = marker;
}
}  // namespace

PlatformParent* RingBuilder::Build(engine::GameObject& ring) {
    for (int k = 0; k < TubeGeometry::sectors; ++k) BuildCube(ring, k);
    // Added last so that it finds every cube when it wakes.
    return ring.AddComponent<PlatformParent>();
}

engine::GameObject* RingBuilder::CreateTemplate(engine::Transform* parent) {
    engine::GameObject* ring = engine::GameObject::Create(PlatformParent::ringTemplate, parent, false);
    ring->SetBuilder([](engine::GameObject& copy) { Build(copy); });
    return ring;
}
