#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace app {

/// Soft pale bands, so that a background sphere reads as a sky behind the tube's far end.
std::shared_ptr<engine::Texture> PaleSkyTexture(const std::string& name);

/// The tube's daylight: a sun from above and to the side, soft ambient light, and white fog
/// between the given distances that fades the far end into the pale sky.
void SetUpPaleDaylight(float fogStart, float fogEnd);

}  // namespace app
