#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PlatformParent;

/// Builds the content of a ring: a PlatformParent and eight cubes round the tube's axis.
///
/// Cube k ("Cube k") sits in sector k at TubeGeometry's centre radius, turned k × 45° about the
/// axis, with a renderer, a box collider and an item marker ("Item") above its inner face.
class RingBuilder {
public:
    RingBuilder() = delete;

    /// Name of a cube's item marker.
    static constexpr const char* itemMarkerName = "Item";

    /// Fills an empty object with a ring and returns its PlatformParent.
    static PlatformParent* Build(engine::GameObject& ring);
    /// An inactive pool template named "PlatformParentPrefab" whose copies are built as rings.
    static engine::GameObject* CreateTemplate(engine::Transform* parent = nullptr);
};
