#include "core/PointBuilder.h"

#include "core/PointTrigger.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Renderer.h"

namespace {
// Points hover 0.8 above a cube's inner face, along their local up; the shadow lies just above it.
constexpr float kShadowHeight = -0.75f;
}  // namespace

PointTrigger* BuildPoint(engine::GameObject& point) {
    // The trigger wakes with its references in place only if the object is inactive meanwhile.
    const bool wasActive = point.activeSelf();
    point.SetActive(false);
    engine::GameObject* mesh = engine::GameObject::Create("PointMesh", point.transform());
    mesh->AddComponent<engine::Renderer>();
    engine::GameObject* shadow = engine::GameObject::Create("ShadowMesh", point.transform());
    shadow->transform()->SetLocalPosition({0.0f, kShadowHeight, 0.0f});
    shadow->AddComponent<engine::Renderer>();
    auto* trigger = point.AddComponent<PointTrigger>();
    trigger->pointMesh = mesh->transform();
    trigger->shadowMesh = shadow->transform();
    point.SetActive(wasActive);
    return trigger;
}

engine::GameObject* CreatePointPrefab(engine::Transform* parent) {
    engine::GameObject* prefab = engine::GameObject::Create("PointPrefab", parent, false);
    BuildPoint(*prefab);
    prefab->SetBuilder(BuildPoint);
    return prefab;
}
