#include "core/PointBuilder.h"

#include <glm/glm.hpp>
#include <optional>

#include "core/PointShownSize.h"
#include "core/PointTrigger.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace core {

namespace {
// Points hover 0.8 above a cube's inner face, along their local up; the shadow lies just above it.
constexpr float kShadowHeight = -0.75f;

// The point's shadow is drawn a little wider than the point.
constexpr float kShadowWidening = 1.15f;

// A renderer for one of the point's children: the look's mesh, on a grandchild whose drawn size
// follows the trigger's size through PointShownSize; or a plain renderer.
void AddLook(engine::GameObject& part, const std::shared_ptr<engine::Mesh>& mesh, engine::Material* material,
             float widening) {
    if (!mesh) {
        part.AddComponent<engine::Renderer>();
        return;
    }
    engine::GameObject* drawn = engine::GameObject::Create(part.name() + "Shown", part.transform());
    auto* size = drawn->AddComponent<PointShownSize>();
    size->restDiameter *= widening;
    size->largestDiameter *= widening;
    // Until its first late update the shape shows at the rest size.
    drawn->transform()->SetLocalScale(glm::vec3(size->restDiameter / PointShownSize::restScale));
    drawn->AddComponent<engine::MeshFilter>()->mesh = mesh;
    drawn->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}
}  // namespace

PointTrigger* BuildPoint(engine::GameObject& point, const PointLook* look) {
    // The trigger wakes with its references in place only if the object is inactive meanwhile.
    const bool wasActive = point.activeSelf();
    point.SetActive(false);
    engine::GameObject* mesh = engine::GameObject::Create("PointMesh", point.transform());
    AddLook(*mesh, look ? look->mesh : nullptr, look ? look->material.get() : nullptr, 1.0f);
    engine::GameObject* shadow = engine::GameObject::Create("ShadowMesh", point.transform());
    shadow->transform()->SetLocalPosition({0.0f, kShadowHeight, 0.0f});
    AddLook(*shadow, look ? look->shadowMesh : nullptr, look ? look->shadowMaterial.get() : nullptr, kShadowWidening);
    auto* trigger = point.AddComponent<PointTrigger>();
    trigger->pointMesh = mesh->transform();
    trigger->shadowMesh = shadow->transform();
    point.SetActive(wasActive);
    return trigger;
}

engine::GameObject* CreatePointPrefab(engine::Transform* parent, const PointLook* look) {
    engine::GameObject* prefab = engine::GameObject::Create("PointPrefab", parent, false);
    BuildPoint(*prefab, look);
    std::optional<PointLook> kept;
    if (look) kept = *look;
    prefab->SetBuilder([kept](engine::GameObject& copy) { BuildPoint(copy, kept ? &*kept : nullptr); });
    return prefab;
}

}  // namespace core
