#include "world/ExtensionMethods.h"

#include <cstddef>

#include "engine/Files.h"
#include "engine/render/Texture.h"

namespace world {

bool ExtensionMethods::TryLoadTexture(engine::Texture& t2d, const std::string& filePath) {
    if (filePath.empty()) return false;
    // No picture file needs more; a pipe or a device is never read.
    constexpr std::size_t kLimit = std::size_t{32} << 20;
    std::string bytes;
    if (!engine::ReadRegularFile(filePath, kLimit, bytes).ok()) return false;
    return t2d.LoadImage(bytes);
}

}  // namespace world
