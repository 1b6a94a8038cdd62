/*
 * Owns RGBA pixel data and keeps its size equal to width × height × 4 on every path that sets it.
 * Successful replacements raise the version, which lets users of the texture notice a change.
 */
#include "engine/render/Texture.h"

#include "engine/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {
std::size_t ByteCount(int width, int height) {
    // Widened before multiplying: 40000 × 40000 × 4 is 6.4 billion, too much for a 32-bit int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : Object(std::move(name)), width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {
    // Checks the sizes as passed, not the clamped members. A 0 × 5 request becomes a 1 × 5 texture
    // with 20 bytes of white.
    if (width < 1 || height < 1 || rgba.size() != ByteCount(width, height)) {
        // The parameter was moved into the base class, so the name is read back through
        // this->name().
        Log::Error("Texture '" + this->name() + "': " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA image; filled with white");
        rgba.assign(ByteCount(width_, height_), 255);
    }
    pixels_ = std::move(rgba);
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes, const std::string& name) {
    std::string why;
    auto image = DecodeImage(bytes, why);
    if (!image) {
        Log::Error("Texture '" + name + "' not decoded: " + why);
        return nullptr;
    }
    return std::make_shared<Texture>(image->width, image->height, std::move(image->rgba), name);
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != ByteCount(width_, height_)) {
        Log::Error("Texture '" + name() + "': " + std::to_string(rgba.size()) + " bytes refused for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " RGBA image");
        return false;
    }
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture::Reinitialize(int width, int height, std::vector<std::uint8_t> rgba) {
    // The sign test must come first: -1 × -1 converted to unsigned wraps round to 1 pixel and
    // would accept 4 bytes.
    if (width < 1 || height < 1 || rgba.size() != ByteCount(width, height)) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture::LoadImage(std::string_view bytes, std::string* error) {
    std::string why;
    auto image = DecodeImage(bytes, why);
    if (!image) {
        if (error) *error = why;
        return false;
    }
    return Reinitialize(image->width, image->height, std::move(image->rgba));
}

}  // namespace engine
