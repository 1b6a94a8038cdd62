/*
 * Turns encoded image bytes into RGBA pixels and RGBA pixels into PNG bytes or a file. Both decode
 * entry points read the size from the header first, so a refused picture costs no pixel buffer.
 * The reduced path then picks a decoder by signature: PNG and JPEG go to their own scaling
 * decoders, anything else to the full-size stb_image path. Failures return an empty result, with
 * the reason in the caller's error string.
 */
#include "engine/render/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <limits>

#include "engine/Files.h"

namespace engine {

namespace {
// The image's size from its header; false with a reason when the bytes are not an image the
// decoder knows.
bool ImageSize(std::string_view bytes, int& w, int& h, std::string& error) {
    if (bytes.empty()) {
        error = "no image data";
        return false;
    }
    // stb_image takes the length as an int, so a larger size would be cut by the casts below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "image data too large";
        return false;
    }
    int channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                               &channels)) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a readable PNG or JPEG image") + (reason ? " (" + std::string(reason) + ")" : "");
        return false;
    }
    if (w <= 0 || h <= 0) {
        error = "the image's header gives it no pixels";
        return false;
    }
    return true;
}

// The parameters are long long so that the product of two int sides cannot overflow. Exactly 4096
// × 4096 still passes.
bool WithinLimit(long long w, long long h, std::string& error) {
    if (w * h <= kMaxDecodedPixels) return true;
    error = "the image is " + std::to_string(w) + " × " + std::to_string(h) + " pixels, more than the " +
            std::to_string(kMaxDecodedPixels) + " decoded at most";
    return false;
}

bool IsPng(std::string_view bytes) {
    return bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}

// The casts matter where char is signed: a 0xFF byte would otherwise compare as -1 and never
// match.
bool IsJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}
}  // namespace

std::optional<DecodedImage> DecodeImageReduced(std::string_view bytes, int wantedSide, std::string& error) {
    int w = 0;
    int h = 0;
    if (!ImageSize(bytes, w, h, error)) return std::nullopt;
    if (IsPng(bytes)) {
        if (!WithinLimit(w, h, error)) return std::nullopt;
        return DecodePngReduced(bytes, wantedSide, error);
    }
    // JPEGs skip WithinLimit here because DecodeJpegScaled applies the limit to the scaled size.
    // Other formats ignore wantedSide and come back at full size.
    if (!IsJpeg(bytes)) return DecodeImage(bytes, error);
    const int longer = std::max(w, h);
    // Doubles while the next halving still covers wantedSide: 3000 wanted at 500 gives 1500, then
    // 750, and stops at scale 4 because 375 is too small.
    int scale = 1;
    while (scale < 8 && longer / (scale * 2) >= wantedSide) scale *= 2;
    return DecodeJpegScaled(bytes, scale, error);
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string& error) {
    int w = 0;
    int h = 0;
    if (!ImageSize(bytes, w, h, error) || !WithinLimit(w, h, error)) return std::nullopt;
    int channels = 0;
    // The final 4 forces RGBA output; channels only receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a readable PNG or JPEG image") + (reason ? " (" + std::string(reason) + ")" : "");
        return std::nullopt;
    }
    if (w <= 0 || h <= 0) {
        stbi_image_free(pixels);
        error = "the decoded image has no pixels";
        return std::nullopt;
    }
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return {};
    // stb_image_write gets no buffer length, so a short vector would be read past its end.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return {};
    std::string out;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
    // output string through context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) return {};
    return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    std::string png = EncodePng(width, height, rgba);
    // An encoded PNG is never empty, so emptiness signals failure.
    if (png.empty()) {
        if (error) *error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }
    return WriteFileAtomically(path, png, error);
}

}  // namespace engine
