#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh that the object's mesh renderer draws.
///
/// A mesh may be shared by several filters; each procedural generator gives its object its own.
class MeshFilter : public Component {
public:
    /// The mesh drawn for this object, or none.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
