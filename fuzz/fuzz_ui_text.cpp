// Song names and albums reach the UI font as whatever bytes the user's files hold: measuring and
// drawing any of them works (stand-in fonts, boxes and replacement characters included) and the
// drawn text has exactly the measured size.
#include <SDL.h>

#include <cmath>

#include "FuzzSupport.h"
#include "engine/platform/desktop/FontconfigLookup.h"
#include "engine/platform/sdl/SdlFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    // One font for the whole run, as in the game: its caches grow with every new character. It
    // is closed at exit, which also hands fontconfig's configuration back before the leak check.
    static engine::sdl::SdlFont font(std::make_shared<engine::desktop::FontconfigLookup>());
    static const bool open = [] {
        std::string error;
        if (font.Open(error)) return true;
        std::fprintf(stderr, "fuzz: no UI font: %s\n", error.c_str());
        std::abort();
    }();
    (void)open;
    if (size < 1 || size > 1024) return 0;
    // The first byte picks the size and the line alignment; the rest is the text.
    const float pixelSize = static_cast<float>(4 + data[0] % 60);
    const int align = data[0] / 64 % 3;
    const std::string text = fuzz::Text(data + 1, size - 1);
    const glm::vec2 measured = font.Measure(text, pixelSize);
    fuzz::Check(measured.x >= 0.0f && measured.y > 0.0f, "a text has a size");
    SDL_Surface* drawn = font.Render(text, pixelSize, align);
    fuzz::Check(drawn != nullptr, "any text is drawn");
    fuzz::Check(static_cast<float>(drawn->w) == std::max(measured.x, 1.0f), "drawn as wide as measured");
    fuzz::Check(static_cast<float>(drawn->h) == measured.y, "drawn as high as measured");
    SDL_FreeSurface(drawn);
    return 0;
}
