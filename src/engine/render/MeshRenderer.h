#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;

/// Draws the mesh of the object's mesh filter: sub-mesh i with material i; sub-meshes beyond the
/// last material are drawn with the last one, so a single material covers the whole mesh.
///
/// Shared materials belong to the caller (normally the program-wide Materials registry) and
/// must outlive the renderer; material() makes a copy owned by this renderer.
class MeshRenderer : public Renderer {
public:
    /// Materials by sub-mesh; null entries draw nothing for their sub-meshes.
    std::vector<Material*> sharedMaterials;

    /// The first material, or nullptr.
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    /// Makes the material the only one.
    void SetSharedMaterial(Material* material) { sharedMaterials.assign(1, material); }
    /// The material drawn for a sub-mesh, or nullptr.
    Material* MaterialFor(int subMesh) const;

    /// This renderer's own copy of its first material, made on first use from the shared one and
    /// put in its place, so that changes to it touch no other object. Nullptr without a material.
    Material* material();

private:
    std::vector<std::unique_ptr<Material>> instances_;
};

}  // namespace engine
