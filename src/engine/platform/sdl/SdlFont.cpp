#include "engine/platform/sdl/SdlFont.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"

namespace engine::sdl {
namespace {
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Sizes are opened per whole pixel; far larger ones would only waste memory.
constexpr int kLargestSize = 512;

int WholeSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestSize);
}
}  // namespace

SdlFont::~SdlFont() {
    for (auto& [size, font] : sizes_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
}

std::string SdlFont::FindFontFile() {
    std::string found;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    std::error_code ec;
    if (found.empty() || !std::filesystem::is_regular_file(found, ec)) found = kFallbackFont;
    return found;
}

bool SdlFont::Open(std::string& error) {
    if (!started_) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf could not start: ") + TTF_GetError();
            return false;
        }
        started_ = true;
    }
    path_ = FindFontFile();
    if (!FontFor(32.0f)) {
        error = "no usable font: " + path_ + " cannot be opened";
        return false;
    }
    return true;
}

TTF_Font* SdlFont::FontFor(float pixelSize) const {
    int size = WholeSize(pixelSize);
    if (auto it = sizes_.find(size); it != sizes_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (!font) {
        Log::Error("Font " + path_ + " at " + std::to_string(size) + " px cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    sizes_[size] = font;
    return font;
}

glm::vec2 SdlFont::Measure(std::string_view text, float pixelSize) const {
    TTF_Font* font = FontFor(pixelSize);
    if (!font) return glm::vec2(0.0f);
    // The font was opened at the whole size; scale back to the size asked for.
    float ratio = pixelSize / static_cast<float>(WholeSize(pixelSize));
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    return glm::vec2(static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))) * ratio;
}

SDL_Surface* SdlFont::Render(const std::string& text, float pixelSize, int lineAlign) const {
    TTF_Font* font = FontFor(pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, lineAlign);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!drawn) {
        Log::Error("Text '" + text + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    return rgba;
}

}  // namespace engine::sdl
