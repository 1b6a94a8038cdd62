#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Pixels decoded from an image file: rows from the top, four bytes (RGBA) per pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Decodes PNG or JPEG bytes (any channel layout, expanded to RGBA); nothing, with a reason,
/// when the bytes are not a readable image. Safe to call from worker threads.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string& error);

/// Encodes RGBA pixels (rows from the top) as PNG bytes; empty when the size is not positive or
/// the pixel count does not match it.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

/// Encodes RGBA pixels (rows from the top) as PNG and writes them to a file; false with a reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace engine
