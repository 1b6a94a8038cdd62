#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

/// Generators of simple meshes for scene content (each call makes a new mesh).
class Meshes {
public:
    /// A 1 × 1 square in the x-z plane about the origin, facing +y, uv 0..1 (shadows, decals).
    static std::shared_ptr<Mesh> Quad();
    /// A sphere of diameter 1 about the origin with the given numbers of segments round its axis
    /// and from pole to pole (at least 3 and 2); uv wraps once round and once from top to bottom.
    /// Inward spheres face their inside (a background seen from within).
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16, bool inward = false);
    /// A cube of side 1 about the origin with flat faces.
    static std::shared_ptr<Mesh> Box();
};

}  // namespace engine
