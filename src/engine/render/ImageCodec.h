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

/// The most pixels an image may decode to (4096 × 4096, 64 MB as RGBA): its size is read from
/// its header before anything is decoded, and a larger image is refused.
inline constexpr long long kMaxDecodedPixels = 4096LL * 4096LL;

/// Decodes PNG or JPEG bytes (any channel layout, expanded to RGBA); nothing, with a reason,
/// when the bytes are not a readable image or would decode to more than kMaxDecodedPixels.
/// Safe to call from worker threads.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string& error);

/// Decodes an image that will be shown with its longer side at most wantedSide: a JPEG is
/// decoded at the smallest of 1/1, 1/2, 1/4 and 1/8 of its size that still covers wantedSide
/// (so a 16000 × 16000 picture costs 2000 × 2000 pixels, never the full size; not scaled
/// further), a PNG straight to wantedSide (DecodePngReduced). The kMaxDecodedPixels limit
/// applies to what is decoded (a PNG's own pixels); nothing, with a reason, beyond it.
std::optional<DecodedImage> DecodeImageReduced(std::string_view bytes, int wantedSide, std::string& error);

/// Decodes a PNG to eight bits a channel (RGBA) whatever its depth, box-filtered while it
/// decodes so that its longer side is at most wantedSide (0: full size): rows are decoded one at
/// a time and folded into the result, so memory stays at the result plus a row, whatever the
/// picture's size or depth (an interlaced PNG, which comes in passes over the whole picture, is
/// decoded whole at eight bits first). Nothing, with a reason, when the bytes are not a
/// readable PNG or the picture has more than kMaxDecodedPixels pixels.
std::optional<DecodedImage> DecodePngReduced(std::string_view bytes, int wantedSide, std::string& error);

/// Decodes a JPEG at 1/scale of its size (scale 1, 2, 4 or 8) into RGBA, within the pixel
/// limit; nothing, with a reason, when it is not a readable JPEG or too large.
std::optional<DecodedImage> DecodeJpegScaled(std::string_view bytes, int scale, std::string& error);

/// Encodes RGBA pixels (rows from the top) as PNG bytes; empty when the size is not positive or
/// the pixel count does not match it.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

/// Encodes RGBA pixels (rows from the top) as PNG and writes them to a file; false with a reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace engine
