/*
 * Stores triangle geometry and answers two questions about it: whether it can be drawn, and what
 * its content digest is. Every successful write goes through Changed, which raises the version;
 * Validate and contentHash remember the version they last worked on and redo their pass over the
 * data only when it has moved. Setters do not compare arrays with each other, so they can be
 * called in any order and a half-filled mesh is allowed until Validate is asked.
 */
#include "engine/render/Mesh.h"

#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {
// FNV-1a over raw bytes: cheap, and content that differs in any byte gives another digest.
class Digest {
public:
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void AddArray(const std::vector<T>& v) {
        // The length goes in first so that boundaries count: sub-meshes {0,1,2},{} and {},{0,1,2}
        // hold the same index bytes, but their lengths enter as 3, 0 and 0, 3.
        std::uint64_t n = v.size();
        Add(&n, sizeof n);
        if (!v.empty()) Add(v.data(), v.size() * sizeof(T));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// GetTriangles returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::uint32_t>& NoIndices() {
    static const std::vector<std::uint32_t> none;
    return none;
}
}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)), subMeshes_(1) {}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetColors32(std::vector<Color32> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    // Keeps at least one sub-mesh, so the default sub-mesh 0 of SetTriangles exists; a count of 0
    // or -2 gives 1.
    subMeshes_.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
    Changed();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("Mesh '" + name() + "': sub-mesh " + std::to_string(subMesh) + " does not exist (it has " +
                   std::to_string(subMeshCount()) + ")");
        return;
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    Changed();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return NoIndices();
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    subMeshes_.assign(1, {});
    Changed();
}

bool Mesh::Validate(std::string* why) const {
    // Versions start at 1 and the remembered one at 0, so the first call does the check.
    if (checkedVersion_ != version_) {
        problem_ = FindProblem();
        checkedVersion_ = version_;
    }
    // An empty text means no problem was found; the caller's string is then left untouched.
    if (problem_.empty()) return true;
    if (why) *why = problem_;
    return false;
}

// Returns the first problem met, or an empty text. A mesh without vertices and indices passes,
// since there is nothing to contradict.
std::string Mesh::FindProblem() const {
    const std::size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return "normal count differs from the vertex count";
    if (!colors_.empty() && colors_.size() != n) return "colour count differs from the vertex count";
    if (!uv_.empty() && uv_.size() != n) return "texture coordinate count differs from the vertex count";
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        const auto& indices = subMeshes_[s];
        if (indices.size() % 3 != 0)
            return "sub-mesh " + std::to_string(s) + " has an index count that is not a multiple of 3";
        // Valid indices run from 0 to n - 1: with 4 vertices, index 4 is reported as "vertex 4 of
        // 4".
        for (std::uint32_t i : indices)
            if (i >= n)
                return "sub-mesh " + std::to_string(s) + " refers to vertex " + std::to_string(i) + " of " +
                       std::to_string(n);
    }
    return {};
}

std::uint64_t Mesh::contentHash() const {
    if (hashVersion_ == version_) return hash_;
    Digest d;
    d.AddArray(vertices_);
    d.AddArray(normals_);
    d.AddArray(colors_);
    d.AddArray(uv_);
    for (const auto& s : subMeshes_) d.AddArray(s);
    hash_ = d.value();
    hashVersion_ = version_;
    return hash_;
}

}  // namespace engine
