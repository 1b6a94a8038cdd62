#include "world/RingBuilder.h"

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "world/CubePlatform.h"
#include "world/PlatformParent.h"
#include "world/TubeGeometry.h"

namespace world {

namespace {
// The drawn part of a cube: a child carrying the shared mesh, fitted to the cube's box.
engine::Renderer* AddBody(engine::GameObject& cube, const CubeLook& look) {
    engine::GameObject* body = engine::GameObject::Create("Body", cube.transform());
    body->transform()->SetLocalScale(look.scale);
    body->transform()->SetLocalPosition(look.offset);
    body->AddComponent<engine::MeshFilter>()->mesh = look.mesh;
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(look.material.get());
    return renderer;
}

void BuildCube(engine::GameObject& ring, int k, const CubeLook* look) {
    engine::GameObject* cube = engine::GameObject::Create("Cube " + std::to_string(k), ring.transform());
    engine::Transform* t = cube->transform();
    t->SetLocalPosition(TubeGeometry::SectorCentre(k, TubeGeometry::cubeCentreRadius, 0.0f));
    t->SetLocalEulerAngles({0.0f, 0.0f, TubeGeometry::SectorAngle(k)});

    engine::Renderer* renderer = look ? AddBody(*cube, *look) : cube->AddComponent<engine::Renderer>();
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

PlatformParent* RingBuilder::Build(engine::GameObject& ring, const CubeLook* look) {
    for (int k = 0; k < TubeGeometry::sectors; ++k) BuildCube(ring, k, look);
    // Added last so that it finds every cube when it wakes.
    return ring.AddComponent<PlatformParent>();
}

engine::GameObject* RingBuilder::CreateTemplate(engine::Transform* parent, const CubeLook* look) {
    engine::GameObject* ring = engine::GameObject::Create(PlatformParent::ringTemplate, parent, false);
    std::optional<CubeLook> kept;
    if (look) kept = *look;
    ring->SetBuilder([kept](engine::GameObject& copy) { Build(copy, kept ? &*kept : nullptr); });
    return ring;
}

}  // namespace world
