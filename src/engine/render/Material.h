#pragma once
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Object.h"

namespace engine {

class Texture;

/// A shader plus named properties (floats, vectors, colours, textures with offset and scale).
///
/// A material is shared by every renderer that uses it; materials made through Materials::Get
/// live for the whole program, so their values carry over scene loads.
class Material : public Object {
public:
    /// A material drawn with the named shader program ("Lit", "Unlit", "Curved", ...).
    explicit Material(std::string name, std::string shader = "Lit");

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetVector(const std::string& property, const glm::vec4& value);
    glm::vec4 GetVector(const std::string& property, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    /// Colours are vectors (r, g, b, a); "_Color" is the main colour.
    void SetColor(const std::string& property, const glm::vec4& value) { SetVector(property, value); }
    glm::vec4 GetColor(const std::string& property) const { return GetVector(property, glm::vec4(1.0f)); }
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }

    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    /// Offset of a texture's coordinates ("_MainTex" scrolls the background sphere).
    void SetTextureOffset(const std::string& property, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, const glm::vec2& scale);
    glm::vec2 GetTextureScale(const std::string& property) const;

    bool HasProperty(const std::string& property) const;
    /// Takes every property (and the shader) of another material.
    void CopyPropertiesFrom(const Material& other);
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }
    /// Bumped on every write, so renderers can tell when to upload again.
    std::uint64_t version() const { return version_; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> vectors_;
    std::map<std::string, TextureSlot> textures_;
    std::uint64_t version_ = 0;
};

/// The program's shared materials by name: made on first request and kept until exit.
class Materials {
public:
    /// The material of that name, made with the shader when it does not exist yet.
    static Material* Get(const std::string& name, const std::string& shader = "Lit");
    /// The material of that name, or nullptr.
    static Material* Find(const std::string& name);
    /// Forgets every material (tests).
    static void Reset();
};

}  // namespace engine
