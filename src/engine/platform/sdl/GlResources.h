#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::sdl {

/// A mesh uploaded to the GPU: vertex and index buffers, and a vertex array that also reads
/// the shared per-instance buffer.
struct GlMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    /// Start of each sub-mesh in the index buffer, in indices, plus the total at the end.
    std::vector<std::size_t> subMeshStart;
    long long lastUsed = 0;
};

/// GPU copies of meshes (by content, so equal meshes share one) and textures (by identity and
/// version), dropped once unused for a while. Needs a current GL context for its whole life.
class GlResources {
public:
    /// instanceBuffer: the per-instance buffer that every mesh's vertex array reads.
    explicit GlResources(unsigned instanceBuffer);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// The GPU mesh with this content, uploaded on first use.
    const GlMesh& MeshFor(const Mesh& mesh, std::uint64_t contentKey);
    /// The GPU texture for a texture, uploaded again when its pixels changed.
    unsigned TextureFor(const Texture& texture);
    /// Starts a frame: entries unused for many frames are deleted.
    void BeginFrame();
    std::size_t meshCount() const { return meshes_.size(); }

private:
    struct GlTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        long long lastUsed = 0;
    };
    unsigned instanceBuffer_;
    long long frame_ = 0;
    std::unordered_map<std::uint64_t, GlMesh> meshes_;
    std::unordered_map<std::uint64_t, GlTexture> textures_;
};

}  // namespace engine::sdl
