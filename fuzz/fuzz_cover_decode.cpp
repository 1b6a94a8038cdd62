// Cover pictures as they come out of songs: any bytes decode within the pixel limit or fail with
// a reason. The first byte picks the side the cover is wanted at (1 to 256 pixels).
#include "FuzzSupport.h"
#include "engine/render/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size < 1) return 0;
    const int wanted = data[0] + 1;
    const std::string bytes = fuzz::Text(data + 1, size - 1);
    std::string why;
    auto image = engine::DecodeImageReduced(bytes, wanted, why);
    if (!image) {
        fuzz::Check(!why.empty(), "a refused picture has a reason");
        return 0;
    }
    fuzz::Check(image->width > 0 && image->height > 0, "a decoded picture has a size");
    fuzz::Check(static_cast<long long>(image->width) * image->height <= engine::kMaxDecodedPixels,
                "a decoded picture stays within the pixel limit");
    fuzz::Check(image->rgba.size() == static_cast<std::size_t>(image->width) * image->height * 4,
                "four bytes per pixel");
    return 0;
}
