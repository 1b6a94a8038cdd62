/*
 * Paints a small opaque texture of slanted pale stripes in memory and sets the scene's light and
 * fog. The two functions are independent; the caller puts the texture on a material itself.
 */
#include "app/SkyContent.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace app {

std::shared_ptr<engine::Texture> PaleSkyTexture(const std::string& name) {
    const int w = 64;
    const int h = 32;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // 64 columns advance the sine by about 25 radians, close to four full turns, and 32
            // rows by 6.4, about one, so the pattern nearly meets itself when the texture is
            // tiled.
            float band = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.39f + static_cast<float>(y) * 0.2f);
            auto* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = 255;
            p[1] = static_cast<std::uint8_t>(236 + 14 * band);
            p[2] = static_cast<std::uint8_t>(226 + 22 * band);
            p[3] = 255;
        }
    }
    return std::make_shared<engine::Texture>(w, h, std::move(px), name);
}

void SetUpPaleDaylight(float fogStart, float fogEnd) {
    auto* sun = engine::GameObject::Create("Light");
    sun->transform()->SetLocalEulerAngles({55.0f, -25.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 0.7f;
    engine::RenderSettings::SetAmbientLight(glm::vec3(0.5f));
    engine::RenderSettings::SetFog(true);
    // The same white as the camera background set in TunnelLook::BuildSky; a different colour
    // would make the far end stand out.
    engine::RenderSettings::SetFogColor(glm::vec3(1.0f));
    engine::RenderSettings::SetFogDistances(fogStart, fogEnd);
}

}  // namespace app
