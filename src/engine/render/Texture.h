#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// How a texture is sampled between texels.
enum class FilterMode { Point, Bilinear };
/// What texture coordinates outside 0..1 read.
enum class TextureWrapMode { Repeat, Clamp };

/// An RGBA image (four bytes per pixel, rows from the top) that materials sample.
class Texture : public Object {
public:
    /// A texture of the given size; pixels must hold width × height × 4 bytes, else the texture
    /// is filled with opaque white (and an error line names the mismatch).
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    /// A texture from PNG or JPEG bytes; nullptr with an error line when they cannot be decoded.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, const std::string& name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Replaces the pixels; refused with an error line when the byte count does not match the size.
    bool SetPixels(std::vector<std::uint8_t> rgba);
    /// Takes new pixels together with a new size; false (texture untouched) when the size is not
    /// positive or the byte count does not match it.
    bool Reinitialize(int width, int height, std::vector<std::uint8_t> rgba);
    /// Decodes PNG or JPEG bytes into this texture, which takes the image's size; false (texture
    /// untouched, nothing logged) when they are not a readable image. The reason goes to `error`.
    bool LoadImage(std::string_view bytes, std::string* error = nullptr);

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    /// Bumped when the pixels change.
    std::uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
