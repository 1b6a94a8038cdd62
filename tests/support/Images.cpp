/*
 * Makes JPEG bytes in memory with stb_image_write, and can overwrite the size in a finished JPEG's
 * header while leaving the picture data as it was.
 */
#include "Images.h"

#include <stb_image_write.h>

#include <stdexcept>

std::string EncodeJpeg(int w, int h, const std::vector<std::uint8_t>& rgba, int quality) {
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        // The writer hands its output over in pieces, so each call appends to the string behind
        // `ctx`.
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_jpg_to_func(append, &out, w, h, 4, rgba.data(), quality);
    return out;
}

std::string GreyJpeg(int w, int h) {
    // Four bytes a pixel, all 128; JPEG keeps no alpha, so the fourth does not matter.
    return EncodeJpeg(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 128));
}

std::string ClaimingSize(std::string jpeg, int w, int h) {
    // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) != 0xFF || static_cast<unsigned char>(jpeg[i + 1]) != 0xC0) continue;
        // Sizes are stored high byte first in 16 bits: 300 becomes 01 2C, and anything above 65535
        // loses its upper bits.
        jpeg[i + 5] = static_cast<char>(h >> 8);
        jpeg[i + 6] = static_cast<char>(h & 0xFF);
        jpeg[i + 7] = static_cast<char>(w >> 8);
        jpeg[i + 8] = static_cast<char>(w & 0xFF);
        return jpeg;
    }
    throw std::runtime_error("no baseline frame header in the JPEG");
}
