/*
 * Builds GPU copies of meshes and textures on demand and deletes those that go unused. Each lookup
 * stamps its entry with the current frame number, and BeginFrame advances that number and drops
 * entries whose stamp is too old. It should therefore run once per frame, before the lookups. A
 * mesh's vertex array also records where the shared instance buffer holds its matrices, so a draw
 * needs only to fill that buffer and bind the array.
 */
#include "engine/platform/sdl/GlResources.h"

#include <cstring>

#include "engine/platform/sdl/GlApi.h"
#include "engine/platform/sdl/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::sdl {
namespace {
// Frames an unused GPU copy is kept before it is deleted (pooled objects come back).
constexpr long long kKeepFrames = 120;

// One interleaved vertex of 36 bytes, copied to the GPU as it stands. The attribute pointers in
// MeshFor use its size and offsets, so a changed field needs a matching change there.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Replaces the whole image, size included, and sets the sampling state again. The texture stays
// bound to the active unit.
void Upload(GLuint texture, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are stored from the top; GL's first row is the bottom, so uv (0, 0) is the
    // image's bottom-left corner.
    const std::size_t row = static_cast<std::size_t>(t.width()) * 4;
    // In an image of 3 rows, row 0 of the copy is row 2 of the source.
    std::vector<std::uint8_t> flipped(t.pixels().size());
    for (int y = 0; y < t.height(); ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &t.pixels()[static_cast<std::size_t>(t.height() - 1 - y) * row], row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    bool point = t.filterMode == FilterMode::Point;
    // Mipmaps are derived from the image just uploaded, so this must follow glTexImage2D. Point
    // filtering reads the base level alone and needs none.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
}  // namespace

GlResources::GlResources(unsigned instanceBuffer) : instanceBuffer_(instanceBuffer) {}

GlResources::~GlResources() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

// Runs before the frame's lookups, so an entry last used in frame 10 survives until frame 131
// begins, when its age of 121 exceeds the limit.
void GlResources::BeginFrame() {
    ++frame_;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// On a hit the mesh itself is not read, so the key must change whenever the content does. The
// returned reference survives later insertions, as unordered_map does not move its elements, and
// ends when BeginFrame drops the entry.
const GlMesh& GlResources::MeshFor(const Mesh& mesh, std::uint64_t contentKey) {
    auto [it, added] = meshes_.try_emplace(contentKey);
    GlMesh& m = it->second;
    m.lastUsed = frame_;
    if (!added) return m;

    const auto n = static_cast<std::size_t>(mesh.vertexCount());
    std::vector<Vertex> vertices(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        const glm::vec3& p = mesh.vertices()[i];
        // Defaults for the optional arrays: zero normal, white colour, uv at the origin. An array
        // that is present must have an entry for each vertex.
        v = Vertex{{p.x, p.y, p.z}, {0.0f, 0.0f, 0.0f}, {255, 255, 255, 255}, {0.0f, 0.0f}};
        if (!mesh.normals().empty()) {
            const glm::vec3& nn = mesh.normals()[i];
            v.normal[0] = nn.x;
            v.normal[1] = nn.y;
            v.normal[2] = nn.z;
        }
        if (!mesh.colors32().empty()) {
            const Color32& c = mesh.colors32()[i];
            v.color[0] = c.r;
            v.color[1] = c.g;
            v.color[2] = c.b;
            v.color[3] = c.a;
        }
        if (!mesh.uv().empty()) {
            v.uv[0] = mesh.uv()[i].x;
            v.uv[1] = mesh.uv()[i].y;
        }
    }
    std::vector<std::uint32_t> indices;
    m.subMeshStart.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // Sub-meshes are joined into one index list, so neighbouring ones can be drawn together.
        // Sizes of 6 and 12 give starts 0 and 6, and the closing total 18.
        m.subMeshStart.push_back(indices.size());
        const auto& t = mesh.GetTriangles(s);
        indices.insert(indices.end(), t.begin(), t.end());
    }
    m.subMeshStart.push_back(indices.size());

    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(AttrPosition);
    glVertexAttribPointer(AttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(AttrNormal);
    glVertexAttribPointer(AttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(AttrColor);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(AttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(AttrUV);
    glVertexAttribPointer(AttrUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));

    // Per instance: a 4 × 4 model matrix then a 3 × 3 normal matrix, column by column.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = 25 * sizeof(float);
    // A matrix attribute takes one location per column, so the model matrix uses four in a row
    // from AttrModel. The stride is 100 bytes, and the divisor of 1 keeps a matrix fixed for a
    // whole instance.
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(AttrModel + c);
        glVertexAttribPointer(AttrModel + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(c * 4 * sizeof(float)));
        glVertexAttribDivisor(AttrModel + c, 1);
    }
    for (unsigned c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(AttrNormalMatrix + c);
        // The normal matrix follows the model's 16 floats, so its columns start at bytes 64, 76
        // and 88.
        glVertexAttribPointer(AttrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset((16 + c * 3) * sizeof(float)));
        glVertexAttribDivisor(AttrNormalMatrix + c, 1);
    }

    glGenBuffers(1, &m.indexBuffer);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound and left in place until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return m;
}

// The GL name stays the same when a changed texture is uploaded again.
unsigned GlResources::TextureFor(const Texture& texture) {
    auto [it, added] = textures_.try_emplace(texture.instanceId());
    GlTexture& t = it->second;
    t.lastUsed = frame_;
    if (added) glGenTextures(1, &t.id);
    // A new entry is uploaded whatever its version, since its stored 0 could equal the texture's
    // own.
    if (added || t.version != texture.version()) {
        Upload(t.id, texture);
        t.version = texture.version();
    }
    return t.id;
}

}  // namespace engine::sdl
