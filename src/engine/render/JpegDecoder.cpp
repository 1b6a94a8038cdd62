// JPEG decoding at a reduced scale through libjpeg-turbo: the decoder scales while it decodes,
// so a huge picture never exists at full size in memory.
#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <string>

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {
// What the decoder may allocate for its own work; beyond it the decode fails instead of growing.
constexpr long kDecoderMemory = 96L << 20;
// A progressive JPEG keeps every coefficient of the whole picture while it decodes, whatever
// the scale (two bytes per coefficient: 150 MB for a 5000 × 5000 picture of full colour
// resolution). It is given what its header says it needs, up to this; one such decode runs at
// a time, so that covers decoded side by side never hold several.
constexpr long kProgressiveMemory = 200L << 20;
std::mutex g_largeDecode;

// The bytes the coefficients of the whole picture take, from its header.
long long CoefficientBytes(const jpeg_decompress_struct& info) {
    long long blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // Rows of blocks are allocated in whole groups of the component's vertical sampling.
        const long long rows = (static_cast<long long>(component.height_in_blocks) + component.v_samp_factor - 1) /
                               component.v_samp_factor * component.v_samp_factor;
        blocks += static_cast<long long>(component.width_in_blocks) * rows;
    }
    return blocks * DCTSIZE2 * static_cast<long long>(sizeof(JCOEF));
}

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

bool Run(Decode& d, std::string_view bytes, int scale, DecodedImage& out, std::unique_lock<std::mutex>& large,
         std::string& error) {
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
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    if (d.info.progressive_mode) {
        const long long needed = CoefficientBytes(d.info) + (16L << 20);
        if (needed > kProgressiveMemory) {
            error = "the progressive JPEG of " + std::to_string(d.info.image_width) + " × " +
                    std::to_string(d.info.image_height) + " pixels needs " + std::to_string(needed >> 20) +
                    " MB to decode, more than the " + std::to_string(kProgressiveMemory >> 20) + " MB allowed";
            return false;
        }
        if (needed > kDecoderMemory) {
            d.info.mem->max_memory_to_use = static_cast<long>(needed);
            large.lock();
        }
    }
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
    // Released after the decoder's memory (declared first, so it is destroyed last).
    std::unique_lock<std::mutex> large(g_largeDecode, std::defer_lock);
    Decode d;
    DecodedImage image;
    if (!Run(d, bytes, scale, image, large, error)) return std::nullopt;
    return image;
}

}  // namespace engine
