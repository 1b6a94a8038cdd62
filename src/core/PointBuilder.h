#pragma once
#include <memory>

#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace core {

class PointTrigger;

}  // namespace core

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace core {

/// How points are drawn: a mesh and material for the point, another pair for its shadow.
struct PointLook {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Handle<engine::Material> material;
    std::shared_ptr<engine::Mesh> shadowMesh;
    engine::Handle<engine::Material> shadowMaterial;
};

/// Fills an object with a point's content: a "PointMesh" child and a "ShadowMesh" child, each
/// drawn by a child of its own whose drawn size PointShownSize maps from the trigger's, and the
/// PointTrigger that refers to both. Usable as the builder of pool copies.
/// Without a look the two children carry plain renderers (nothing is drawn; tests, headless).
PointTrigger* BuildPoint(engine::GameObject& point, const PointLook* look = nullptr);

/// Creates the inactive pool template "PointPrefab", built and set up to build its copies.
engine::GameObject* CreatePointPrefab(engine::Transform* parent = nullptr, const PointLook* look = nullptr);

}  // namespace core
