/*
 * Produces encoded pictures in memory for tests, each returned as the complete bytes of an image
 * file. Plain JPEGs come from stb, 16-bit PNGs from libpng and progressive JPEGs from libjpeg, the
 * last two drawn row by row as gradients. ClaimingSize takes a finished JPEG and changes only the
 * dimensions in its header.
 */
#include "Images.h"

#include <jpeglib.h>
#include <png.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string EncodeJpeg(int w, int h, const std::vector<std::uint8_t>& rgba, int quality) {
    std::string out;
    // stb delivers the file in pieces through a plain function pointer, so the lambda captures
    // nothing and reaches the string through ctx.
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The 4 is the number of bytes per pixel, so rgba must hold w * h * 4 bytes. stb ignores the
    // alpha.
    stbi_write_jpg_to_func(append, &out, w, h, 4, rgba.data(), quality);
    return out;
}

std::string GreyJpeg(int w, int h) {
    return EncodeJpeg(w, h,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 128));
}

std::string ClaimingSize(std::string jpeg, int w, int h) {
    // The frame header, baseline (FF C0) or progressive (FF C2): length (2), precision (1),
    // height (2), width (2).
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        // The search moves byte by byte from just behind the two-byte start marker and takes the
        // first match. The loop's bound keeps the last width byte, at i + 8, inside the string.
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) != 0xFF || (marker != 0xC0 && marker != 0xC2)) continue;
        // JPEG stores sizes with the high byte first: a height of 20000 (0x4E20) becomes 4E 20.
        // Two bytes hold at most 65535.
        jpeg[i + 5] = static_cast<char>(h >> 8);
        jpeg[i + 6] = static_cast<char>(h & 0xFF);
        jpeg[i + 7] = static_cast<char>(w >> 8);
        jpeg[i + 8] = static_cast<char>(w & 0xFF);
        return jpeg;
    }
    throw std::runtime_error("no frame header in the JPEG");
}

std::string Png16(int w, int h, bool alpha, bool interlaced) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    // With no error handlers given, libpng reports an error by jumping back to here, where its
    // structs are freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode the PNG");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    const int channels = alpha ? 4 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 16,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The lowest compression level favours speed over size.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Gives 7 passes for Adam7 and 1 otherwise. Every pass is fed all the full rows, and libpng
    // picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    std::vector<png_byte> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(channels) * 2);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Red rises with x and green with y, while blue and alpha are constant. For w = 4,
                // red runs 0, 16383, 32767, 49151. With 32-bit unsigned the product fits for
                // coordinates up to 65537.
                const unsigned values[4] = {65535u * static_cast<unsigned>(x) / static_cast<unsigned>(w),
                                            65535u * static_cast<unsigned>(y) / static_cast<unsigned>(h), 40000u,
                                            65535u};
                for (int c = 0; c < channels; ++c) {
                    // PNG wants 16-bit samples with the high byte first: 40000 is stored as 9C 40.
                    row[static_cast<std::size_t>((x * channels + c) * 2)] = static_cast<png_byte>(values[c] >> 8);
                    row[static_cast<std::size_t>((x * channels + c) * 2 + 1)] = static_cast<png_byte>(values[c] & 0xFF);
                }
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string ProgressiveJpeg(int w, int h) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be set before jpeg_create_compress, which can already report errors
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and replaces it as it grows, so buffer and size are valid only
    // after jpeg_finish_compress. Freeing it is left to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the calls that follow
    // adjust these defaults and must precede jpeg_start_compress.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Full colour resolution: the most coefficients a picture of this size keeps.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        const unsigned y = info.next_scanline;
        for (int x = 0; x < w; ++x) {
            row[static_cast<std::size_t>(x) * 3] =
                static_cast<JSAMPLE>(255u * static_cast<unsigned>(x) / static_cast<unsigned>(w));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(255u * y / static_cast<unsigned>(h));
            row[static_cast<std::size_t>(x) * 3 + 2] = 160;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
