#include "engine/render/SoftShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::SoftShapes {
namespace {
// A white texture whose alpha at each pixel is `alpha(r, pixel)`, r the distance of the pixel's
// centre from the middle in fractions of the radius, `pixel` one pixel in the same units.
template <class Alpha>
std::shared_ptr<Texture> Round(int size, const std::string& name, Alpha alpha) {
    size = std::clamp(size, 2, 1024);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float half = static_cast<float>(size) * 0.5f;
    const float pixel = 1.0f / half;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float a = std::clamp(alpha(std::sqrt(dx * dx + dy * dy), pixel), 0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    auto texture = std::make_shared<Texture>(size, size, std::move(px), name);
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}
}  // namespace

std::shared_ptr<Texture> Blob(int size, float centreAlpha, const std::string& name) {
    return Round(size, name, [centreAlpha](float r, float) {
        if (r >= 1.0f) return 0.0f;
        // Smooth at both ends: flat in the middle, fading out without a visible rim.
        const float t = 1.0f - r * r;
        return centreAlpha * t * t;
    });
}

std::shared_ptr<Texture> Ring(int size, float inner, const std::string& name) {
    inner = std::clamp(inner, 0.0f, 1.0f);
    return Round(size, name, [inner](float r, float pixel) {
        const float outerEdge = (1.0f - r) / pixel + 0.5f;
        const float innerEdge = inner > 0.0f ? (r - inner) / pixel + 0.5f : 1.0f;
        return std::min(outerEdge, innerEdge);
    });
}

}  // namespace engine::SoftShapes
