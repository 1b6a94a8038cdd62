#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Material;
class Mesh;
class ParticleSystem;

/// Repeated geometry drawn in one go: one mesh content, a run of its sub-meshes and one material,
/// at every model matrix of the list.
struct DrawBatch {
    /// One of the meshes with this content (meshes with equal content share the batch).
    const Mesh* mesh = nullptr;
    /// The content digest that the batch was grouped by.
    std::uint64_t meshKey = 0;
    /// First sub-mesh drawn and how many consecutive ones (they share the material).
    int subMeshFirst = 0;
    int subMeshCount = 1;
    const Material* material = nullptr;
    /// Blended (main colour alpha below 1, or "_Transparent" set): drawn after the opaque ones.
    bool transparent = false;
    /// Local-to-world matrices, one per instance (transparent ones from far to near).
    std::vector<glm::mat4> models;
    /// Distance from the camera of the batch's farthest instance.
    float farthest = 0.0f;
};

/// Everything one frame draws, collected from the world without touching any graphics API: the
/// main camera's matrices and background, the light, fog, batches and particle systems.
struct RenderQueue {
    /// False when no camera is active: the frame is only cleared to the background.
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    /// Unit vector from surfaces towards the light, in world space.
    glm::vec3 towardsLight{0.0f, 1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.45f};
    bool fog = false;
    glm::vec3 fogColor{1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    /// Opaque batches in the order first met, then blended ones from far to near.
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    /// Particle systems with live particles.
    std::vector<const ParticleSystem*> particles;

    /// Instances over all batches.
    std::size_t instanceCount() const;

    /// Walks the world: active, enabled mesh renderers whose filter has a valid mesh and whose
    /// sub-meshes have materials, active particle systems, the main camera (for a viewport of the
    /// given width / height), the first active light and the render settings. A mesh that fails
    /// validation is left out with one error line per mesh version.
    static RenderQueue Collect(float aspect);
};

}  // namespace engine
