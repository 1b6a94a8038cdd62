#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PointTrigger;

/// Fills an object with a point's content: a "PointMesh" child (drawn), a "ShadowMesh" child
/// (drawn) and the PointTrigger that refers to both. Usable as the builder of pool copies.
PointTrigger* BuildPoint(engine::GameObject& point);

/// Creates the inactive pool template "PointPrefab", built and set up to build its copies.
engine::GameObject* CreatePointPrefab(engine::Transform* parent = nullptr);
