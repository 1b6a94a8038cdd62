/*
 * Builds a 64 by 32 RGBA texture pixel by pixel from one slanted sine wave, then hands the buffer
 * to a shared texture.
 */
#include "app/SkyTexture.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace app {

std::shared_ptr<engine::Texture> PaleSkyTexture(const std::string& name) {
    const int w = 64;
    const int h = 32;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float band = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.39f + static_cast<float>(y) * 0.2f);
            // Rows are packed without padding, four bytes a pixel: x = 1, y = 1 starts at byte
            // 260.
            auto* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = 255;
            // With band from 0 to 1, green stays within 236 to 250 and blue within 226 to 248, so
            // neither overflows a byte.
            p[1] = static_cast<std::uint8_t>(236 + 14 * band);
            p[2] = static_cast<std::uint8_t>(226 + 22 * band);
            p[3] = 255;
        }
    }
    return std::make_shared<engine::Texture>(w, h, std::move(px), name);
}

}  // namespace app
