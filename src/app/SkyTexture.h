#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace app {

/// Soft pale bands, so that a background sphere reads as a sky behind the tube's far end.
std::shared_ptr<engine::Texture> PaleSkyTexture(const std::string& name);

}  // namespace app
