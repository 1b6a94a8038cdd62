#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace world {

class PlatformParent;

}  // namespace world

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace world {

/// How a ring's cubes are drawn: one mesh (shared by every cube, so they draw in one batch) and
/// its material, fitted to the cube's box by a scale and an offset in the cube's frame.
struct CubeLook {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Handle<engine::Material> material;
    glm::vec3 scale{1.0f};
    glm::vec3 offset{0.0f};
};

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
    /// Without a look, each cube's renderer is a plain one (nothing is drawn; tests, headless).
    static PlatformParent* Build(engine::GameObject& ring, const CubeLook* look = nullptr);
    /// An inactive pool template named "PlatformParentPrefab" whose copies are built as rings.
    static engine::GameObject* CreateTemplate(engine::Transform* parent = nullptr, const CubeLook* look = nullptr);
};

}  // namespace world
