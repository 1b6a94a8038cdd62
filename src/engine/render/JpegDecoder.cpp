// JPEG decoding at a reduced scale through libjpeg-turbo: the decoder scales while it decodes,
// so a huge picture never exists at full size in memory.
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {
// The most the decoder may allocate for its own work (a progressive JPEG keeps every
// coefficient of the picture); beyond it the decode fails instead of growing.
constexpr long kDecoderMemory = 96L << 20;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings of damaged data are not printed: a damaged picture still decodes as far as it can.
void OnMessage(j_common_ptr, int) {}

// Everything that lives across the jump is plain data set up before it.
struct Decode {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;
    ~Decode() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool Run(Decode& d, std::string_view bytes, int scale, DecodedImage& out, std::string& error) {
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = OnError;
    d.errors.base.emit_message = OnMessage;
    if (setjmp(d.errors.jump)) {
        error = std::string("not a readable JPEG image (") + d.errors.message + ")";
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.mem->max_memory_to_use = kDecoderMemory;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    d.info.scale_num = 1;
    d.info.scale_denom = static_cast<unsigned>(scale);
    d.info.out_color_space = JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&d.info);
    const long long w = d.info.output_width;
    const long long h = d.info.output_height;
    if (w * h > kMaxDecodedPixels) {
        error = "the image is " + std::to_string(d.info.image_width) + " × " + std::to_string(d.info.image_height) +
                " pixels: more than the " + std::to_string(kMaxDecodedPixels) + " decoded at most, even at 1/" +
                std::to_string(scale) + " of its size";
        return false;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = &out.rgba[static_cast<std::size_t>(d.info.output_scanline) * static_cast<std::size_t>(w) * 4];
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}
}  // namespace

std::optional<DecodedImage> DecodeJpegScaled(std::string_view bytes, int scale, std::string& error) {
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8) {
        error = "a JPEG decodes at 1/1, 1/2, 1/4 or 1/8 of its size, not 1/" + std::to_string(scale);
        return std::nullopt;
    }
    if (bytes.empty()) {
        error = "no image data";
        return std::nullopt;
    }
    Decode d;
    DecodedImage image;
    if (!Run(d, bytes, scale, image, error)) return std::nullopt;
    return image;
}

}  // namespace engine
