#include "world/ExtensionMethods.h"

#include <filesystem>
#include <system_error>

#include "engine/Files.h"
#include "engine/render/Texture.h"

bool ExtensionMethods::TryLoadTexture(engine::Texture& t2d, const std::string& FilePath) {
    std::error_code ec;
    if (FilePath.empty() || !std::filesystem::is_regular_file(FilePath, ec)) return false;
    std::string bytes;
    if (!engine::ReadFile(FilePath, bytes)) return false;
    return t2d.LoadImage(bytes);
}
