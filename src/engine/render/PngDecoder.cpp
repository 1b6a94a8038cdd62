// PNG decoding straight to a small size through libpng: rows are decoded one at a time at eight
// bits a channel whatever the file's depth, and each is folded into the reduced picture at once,
// so a large or 16-bit picture never exists at full size in memory.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {
// The PNG bytes handed to libpng as they are asked for.
struct MemoryInput {
    std::string_view bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (size > input->bytes.size() - input->at) png_error(png, "the PNG data ends early");
    std::memcpy(out, input->bytes.data() + input->at, size);
    input->at += size;
}

struct ErrorText {
    char message[200] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* text = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(text->message, sizeof text->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings of damaged ancillary data are not printed: the picture still decodes.
void OnWarning(png_structp, png_const_charp) {}

// Everything that lives across the jump is plain data set up before it.
struct Decode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorText error;
    MemoryInput input;
    ~Decode() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Box-filters rows of a w × h RGBA picture, fed from the top, into an outWidth × outHeight one:
// each target pixel is the average of the source pixels that fall into it.
class RowShrinker {
public:
    RowShrinker(int width, int height, int outWidth, int outHeight)
        : width_(width), height_(height), sums_(static_cast<std::size_t>(outWidth) * 4, 0), counts_(outWidth, 0) {
        out_.width = outWidth;
        out_.height = outHeight;
        out_.rgba.assign(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4, 0);
    }
    void Add(const std::uint8_t* row) {
        const long long target = static_cast<long long>(y_) * out_.height / height_;
        for (int x = 0; x < width_; ++x) {
            const std::size_t column = static_cast<std::size_t>(static_cast<long long>(x) * out_.width / width_);
            for (int c = 0; c < 4; ++c) sums_[column * 4 + static_cast<std::size_t>(c)] += row[x * 4 + c];
            ++counts_[column];
        }
        ++y_;
        // The last source row of this target row: the row is done.
        if (y_ == height_ || static_cast<long long>(y_) * out_.height / height_ != target) {
            std::uint8_t* q = &out_.rgba[static_cast<std::size_t>(target) * static_cast<std::size_t>(out_.width) * 4];
            for (std::size_t column = 0; column < counts_.size(); ++column) {
                for (std::size_t c = 0; c < 4; ++c)
                    q[column * 4 + c] =
                        static_cast<std::uint8_t>(counts_[column] ? sums_[column * 4 + c] / counts_[column] : 0);
            }
            std::fill(sums_.begin(), sums_.end(), 0);
            std::fill(counts_.begin(), counts_.end(), 0);
        }
    }
    DecodedImage Take() { return std::move(out_); }

private:
    int width_;
    int height_;
    int y_ = 0;
    std::vector<std::uint64_t> sums_;
    std::vector<std::uint32_t> counts_;
    DecodedImage out_;
};

bool Run(Decode& d, int wantedSide, std::vector<std::uint8_t>& row, std::vector<std::uint8_t>& whole,
         std::unique_ptr<RowShrinker>& shrinker, std::string& error) {
    if (setjmp(png_jmpbuf(d.png))) {
        error = std::string("not a readable PNG image (") + d.error.message + ")";
        return false;
    }
    png_set_read_fn(d.png, &d.input, ReadFromMemory);
    png_read_info(d.png, d.info);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int depth = 0;
    int colour = 0;
    png_get_IHDR(d.png, d.info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
    // Decoding takes time in proportion to the pixels, whatever it keeps.
    if (static_cast<long long>(w) * static_cast<long long>(h) > kMaxDecodedPixels) {
        error = "the image is " + std::to_string(w) + " × " + std::to_string(h) + " pixels, more than the " +
                std::to_string(kMaxDecodedPixels) + " decoded at most";
        return false;
    }
    // Eight bits of red, green, blue and alpha whatever the file holds.
    if (depth == 16) png_set_scale_16(d.png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    const bool transparent = png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;
    if (transparent) png_set_tRNS_to_alpha(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparent) png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(w) * 4) {
        error = "the PNG image's layout is not supported";
        return false;
    }
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    const int longer = std::max(width, height);
    int outWidth = width;
    int outHeight = height;
    if (wantedSide > 0 && longer > wantedSide) {
        outWidth = std::max(1, static_cast<int>(static_cast<long long>(width) * wantedSide / longer));
        outHeight = std::max(1, static_cast<int>(static_cast<long long>(height) * wantedSide / longer));
    }
    shrinker = std::make_unique<RowShrinker>(width, height, outWidth, outHeight);
    row.resize(static_cast<std::size_t>(width) * 4);
    if (passes == 1) {
        for (int y = 0; y < height; ++y) {
            png_read_row(d.png, row.data(), nullptr);
            shrinker->Add(row.data());
        }
    } else {
        // An interlaced picture comes in seven passes over the whole of it: it is decoded whole
        // (within the pixel limit, at eight bits), then reduced.
        whole.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < height; ++y)
                png_read_row(d.png, &whole[static_cast<std::size_t>(y) * row.size()], nullptr);
        for (int y = 0; y < height; ++y) shrinker->Add(&whole[static_cast<std::size_t>(y) * row.size()]);
    }
    png_read_end(d.png, nullptr);
    return true;
}
}  // namespace

std::optional<DecodedImage> DecodePngReduced(std::string_view bytes, int wantedSide, std::string& error) {
    Decode d;
    d.input.bytes = bytes;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.error, OnError, OnWarning);
    if (d.png) d.info = png_create_info_struct(d.png);
    if (!d.png || !d.info) {
        error = "out of memory";
        return std::nullopt;
    }
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> whole;
    std::unique_ptr<RowShrinker> shrinker;
    if (!Run(d, wantedSide, row, whole, shrinker, error)) return std::nullopt;
    return shrinker->Take();
}

}  // namespace engine
