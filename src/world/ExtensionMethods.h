#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Texture;
}

namespace world {

/// Small helpers shared by the game's code: list swaps and loading textures from image files.
class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    /// Fills the texture from the PNG or JPEG file at FilePath; the texture takes the image's
    /// size. False when there is no such file (the texture is left untouched) or when its bytes
    /// do not decode as an image.
    static bool TryLoadTexture(engine::Texture& t2d, const std::string& filePath);

    /// Exchanges two elements of a list; an index out of range throws std::out_of_range.
    template <class T>
    static void Swap(std::vector<T>& list, int indexA, int indexB) {
        T a = list.at(static_cast<size_t>(indexA));
        list.at(static_cast<size_t>(indexA)) = list.at(static_cast<size_t>(indexB));
        list.at(static_cast<size_t>(indexB)) = a;
    }
};

}  // namespace world
