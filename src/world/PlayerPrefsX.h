#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace world {

/// Arrays in the preferences: a type code byte, then the elements, stored as Base64 text.
///
/// A colour is a float array of four elements (r, g, b, a): 17 bytes, 24 characters of text.
/// Floats are IEEE-754 single precision, little-endian on every device.
class PlayerPrefsX {
public:
    PlayerPrefsX() = delete;

    /// Type codes of the stored arrays (the first byte of the stored bytes).
    enum class ArrayType : unsigned char {
        Float = 0,
        Int32 = 1,
        Bool = 2,
        String = 3,
        Vector2 = 4,
        Vector3 = 5,
        Quaternion = 6,
        Color = 7,
    };

    /// Stores the colour under the key as a float array (r, g, b, a).
    static void SetColor(const std::string& key, const glm::vec4& c);
    /// The colour stored under the key; (0, 0, 0, 0) when it is absent, and after an error line
    /// when the stored text is not a float array of at least four elements.
    static glm::vec4 GetColor(const std::string& key);

private:
    static void SetFloatArray(const std::string& key, const std::vector<float>& values);
    // Empty when the key is absent; nothing, after an error line, when the value is corrupt.
    static std::optional<std::vector<float>> GetFloatArray(const std::string& key);
};

}  // namespace world
