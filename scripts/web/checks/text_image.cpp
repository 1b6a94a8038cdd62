// SDL2 (what runs without a page: events, timers, surfaces), SDL2_ttf over FreeType and
// HarfBuzz, FriBidi, libjpeg, libpng, stb, nlohmann-json, glm and kissfft.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>
#include <jpeglib.h>
#include <kiss_fftr.h>
#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check.h"

// Exercises the text, image, data and maths libraries with small in-memory inputs whose results
// are known beforehand, and hands each verdict to check::expect. main runs the four groups in turn
// and exits with what check::finish returns; no group uses another's results. Within the image
// group the steps do depend on each other: the JPEG bytes libjpeg writes are decoded by libjpeg
// and then stb_image, and the PNG bytes stb writes are decoded by stb_image and then libpng.
static const char* kFont = "/media/font.ttf";

static void CheckSdl() {
    check::expect(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0, "SDL events and timers start");
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = 7;
    SDL_PushEvent(&event);
    SDL_Event got{};
    // The pushed event must be the first one out: any other event queued ahead of it would fail
    // the type comparison.
    check::expect(SDL_PollEvent(&got) == 1 && got.type == SDL_USEREVENT && got.user.code == 7, "SDL event queue");
    SDL_version linked;
    SDL_GetVersion(&linked);
    check::expect(linked.major == 2 && linked.minor == 26, "SDL 2.26");
    check::expect(std::string(SDL_GetPlatform()) == "Emscripten", "SDL's Emscripten platform");
}

// Renders text and says how many pixels are inked and how wide it is.
static int Inked(TTF_Font* font, const char* utf8, int* width) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8, white);
    // On failure the caller's width stays untouched, so callers start it at 0 and their width
    // comparisons then fail.
    if (!surface) return -1;
    int inked = 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may exceed the width times four, so the
        // offset is added before the cast to pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        // Blended text is 32-bit ARGB, so the top byte is alpha; only pixels more than about half
        // covered count, which leaves out faint antialiased edges.
        for (int x = 0; x < surface->w; ++x) inked += (row[x] >> 24) > 128;
    }
    *width = surface->w;
    SDL_FreeSurface(surface);
    return inked;
}

static void CheckText() {
    check::expect(TTF_Init() == 0, "SDL_ttf starts");
    TTF_Font* font = TTF_OpenFont(kFont, 32);
    check::expect(font != nullptr, "SDL_ttf opens the font");
    // Without the font the whole group ends here, the HarfBuzz and FriBidi checks below included.
    if (!font) return;
    int width = 0;
    check::expect(Inked(font, "Kestrune", &width) > 100 && width > 80, "SDL_ttf renders Latin text");
    // Arabic letters join under HarfBuzz: the shaped word is narrower than its isolated forms.
    int joined = 0, isolated = 0;
    Inked(font, "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", &joined);
    Inked(font, "\xD8\xB3 \xD9\x84 \xD8\xA7 \xD9\x85", &isolated);
    check::expect(joined > 0 && joined < isolated, "SDL_ttf shapes Arabic");
    TTF_CloseFont(font);

    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", -1, 0, -1);
    // The direction is guessed from the script of the text already in the buffer, so the text has
    // to be added first.
    hb_buffer_guess_segment_properties(buffer);
    check::expect(hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL, "HarfBuzz sees Arabic as right-to-left");
    hb_buffer_destroy(buffer);

    // FriBidi: a Hebrew word in a Latin line is shown reversed.
    const char* logical = "ab \xD7\x90\xD7\x91\xD7\x92";
    FriBidiChar in[32], out[32];
    // The result counts code points, not bytes: three Latin characters and three two-byte Hebrew
    // letters are 9 bytes but give n = 6.
    FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, logical, std::strlen(logical), in);
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    // Logical positions 3, 4, 5 hold 05D0, 05D1, 05D2; in visual order 05D2 comes first at 3 and
    // 05D0 last at 5, while 'a' stays at 0.
    check::expect(fribidi_log2vis(in, n, &direction, out, nullptr, nullptr, nullptr) != 0 && n == 6 &&
                      out[3] == 0x05D2 && out[5] == 0x05D0 && out[0] == 'a',
                  "FriBidi reorders Hebrew");
}

static void CheckImages() {
    // A gradient through libjpeg and back.
    const int w = 64, h = 32;
    std::vector<unsigned char> rgb(w * h * 3);
    // Grey columns rise by 4 from 0 to 63 * 4 = 252, so the values fit a byte without wrapping.
    for (int i = 0; i < w * h; ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = static_cast<unsigned char>((i % w) * 4);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // libjpeg allocates this buffer itself and the caller owns it; it is read again by both
    // decoders below, so it is freed only at the end.
    jpeg_mem_dest(&cinfo, &jpeg, &jpegSize);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, which must therefore be set before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[cinfo.next_scanline * w * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    check::expect(jpegSize > 100, "libjpeg compresses");

    jpeg_decompress_struct dinfo{};
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, jpeg, jpegSize);
    jpeg_read_header(&dinfo, TRUE);
    jpeg_start_decompress(&dinfo);
    std::vector<unsigned char> back(dinfo.output_width * dinfo.output_components);
    int rightEdge = 0;
    while (dinfo.output_scanline < dinfo.output_height) {
        JSAMPROW row = back.data();
        jpeg_read_scanlines(&dinfo, &row, 1);
        // Overwritten on each row, so the last row's rightmost red value remains; JPEG is lossy,
        // hence a tolerance around 252 rather than equality.
        rightEdge = back[(w - 1) * 3];
    }
    check::expect(dinfo.output_width == w && dinfo.output_height == h && std::abs(rightEdge - 252) < 12,
                  "libjpeg decodes what it wrote");
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);

    // The same picture through stb_image (JPEG) and stb_image_write + stb_image (PNG).
    int sw = 0, sh = 0, sc = 0;
    unsigned char* pixels = stbi_load_from_memory(jpeg, static_cast<int>(jpegSize), &sw, &sh, &sc, 3);
    check::expect(pixels && sw == w && sh == h, "stb_image decodes JPEG");
    std::vector<unsigned char> png;
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // vector through ctx; appending keeps the data whole however many pieces it arrives in.
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(ctx);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    }, &png, w, h, 3, rgb.data(), w * 3);
    unsigned char* fromPng = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &sw, &sh, &sc, 3);
    check::expect(fromPng && std::memcmp(fromPng, rgb.data(), rgb.size()) == 0, "stb PNG round trip");
    // libpng reads the same PNG back (the game's covers go through it).
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> fromLibpng;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        // The format is chosen between the two read calls because PNG_IMAGE_SIZE and the final
        // read both depend on it.
        image.format = PNG_FORMAT_RGB;
        fromLibpng.resize(PNG_IMAGE_SIZE(image));
        // Clearing on failure makes the size comparison below fail before memcmp is reached.
        if (!png_image_finish_read(&image, nullptr, fromLibpng.data(), 0, nullptr)) fromLibpng.clear();
    }
    check::expect(static_cast<int>(image.width) == w && static_cast<int>(image.height) == h &&
                      fromLibpng.size() == rgb.size() && std::memcmp(fromLibpng.data(), rgb.data(), rgb.size()) == 0,
                  "libpng reads the PNG");
    stbi_image_free(pixels);
    stbi_image_free(fromPng);
    std::free(jpeg);
}

static void CheckHeaders() {
    nlohmann::json doc = nlohmann::json::parse(R"({"best": 1200, "name": "\u00e9"})");
    check::expect(doc["best"] == 1200 && doc["name"].get<std::string>() == "\xC3\xA9", "nlohmann-json parses");
    glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    // The fourth component of 1 makes this a point; with 0 the translation would have no effect.
    glm::vec4 p = moved * glm::vec4(0, 0, 0, 1);
    check::expect(p.x == 1 && p.y == 2 && p.z == 3, "glm transforms");

    // kissfft finds a tone in bin 10.
    const int n = 256;
    kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    std::vector<kiss_fft_scalar> in(n);
    // A real transform of 256 samples yields 129 distinct bins, 0 to n / 2 inclusive.
    std::vector<kiss_fft_cpx> out(n / 2 + 1);
    // Exactly 10 whole cycles fit the window, so the energy falls in one bin instead of spreading
    // to its neighbours.
    for (int i = 0; i < n; ++i) in[i] = std::sin(2 * M_PI * 10 * i / n);
    kiss_fftr(cfg, in.data(), out.data());
    int best = 0;
    for (int i = 1; i <= n / 2; ++i)
        if (std::hypot(out[i].r, out[i].i) > std::hypot(out[best].r, out[best].i)) best = i;
    check::expect(best == 10, "kissfft finds the tone");
    kiss_fftr_free(cfg);
}

int main(int, char**) {
    CheckSdl();
    CheckText();
    CheckImages();
    CheckHeaders();
    return check::finish("sdl2+text+images");
}
