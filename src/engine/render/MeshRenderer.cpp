/*
 * Picks the material for each sub-mesh and makes private copies on demand.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

Material* MeshRenderer::MaterialFor(int subMesh) const {
    if (sharedMaterials.empty() || subMesh < 0) return nullptr;
    // With 2 materials, sub-mesh 5 gives min(5, 1) = 1. The empty check above keeps size() - 1
    // from wrapping round.
    std::size_t i = std::min(static_cast<std::size_t>(subMesh), sharedMaterials.size() - 1);
    return sharedMaterials[i];
}

Material* MeshRenderer::material() {
    Material* shared = sharedMaterial();
    if (!shared) return nullptr;
    // A copy made earlier is returned as it is, not copied again.
    for (const auto& own : instances_)
        if (own.get() == shared) return shared;
    auto copy = std::make_unique<Material>(shared->name() + " (Instance)", shared->shader());
    copy->CopyPropertiesFrom(*shared);
    Material* raw = copy.get();
    instances_.push_back(std::move(copy));
    sharedMaterials.front() = raw;
    return raw;
}

}  // namespace engine
