/*
 * Keeps a material's named floats, vectors and texture slots in maps, and the program's named
 * materials in one registry. Each setter here writes its map entry and raises the version; the
 * getters look up without inserting, so reading a missing property changes nothing. Materials::Get
 * and Find hand out raw pointers, while the registry keeps ownership.
 */
#include "engine/render/Material.h"

#include <unordered_map>

namespace engine {

Material::Material(std::string name, std::string shader) : Object(std::move(name)), shader_(std::move(shader)) {}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    ++version_;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetVector(const std::string& property, const glm::vec4& value) {
    vectors_[property] = value;
    ++version_;
}

glm::vec4 Material::GetVector(const std::string& property, const glm::vec4& fallback) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? fallback : it->second;
}

// Replaces only the slot's texture, so an offset or scale set earlier survives. A null texture
// still leaves a slot that HasProperty reports.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    textures_[property].texture = std::move(texture);
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(const std::string& property, const glm::vec2& offset) {
    textures_[property].offset = offset;
    ++version_;
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::SetTextureScale(const std::string& property, const glm::vec2& scale) {
    textures_[property].scale = scale;
    ++version_;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

bool Material::HasProperty(const std::string& property) const {
    return floats_.count(property) || vectors_.count(property) || textures_.count(property);
}

// Replaces the maps instead of merging them: a property the other material lacks disappears here.
// Texture objects become shared, and the name stays.
void Material::CopyPropertiesFrom(const Material& other) {
    shader_ = other.shader_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    // Counts on from this material's own version, since the other's number could equal one already
    // seen here.
    ++version_;
}

namespace {
std::unordered_map<std::string, std::unique_ptr<Material>>& Registry() {
    static std::unordered_map<std::string, std::unique_ptr<Material>> registry;
    return registry;
}
}  // namespace

Material* Materials::Get(const std::string& name, const std::string& shader) {
    auto& r = Registry();
    auto it = r.find(name);
    // An existing material wins whatever shader is asked for: Get("A", "Unlit") after Get("A",
    // "Lit") returns the Lit one.
    if (it != r.end()) return it->second.get();
    auto m = std::make_unique<Material>(name, shader);
    Material* raw = m.get();
    r.emplace(name, std::move(m));
    return raw;
}

Material* Materials::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

// Destroys the materials, so pointers obtained from Get or Find must not be used afterwards.
void Materials::Reset() { Registry().clear(); }

}  // namespace engine
