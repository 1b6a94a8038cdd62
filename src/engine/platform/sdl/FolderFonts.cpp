#include "engine/platform/sdl/FolderFonts.h"

#include <SDL_ttf.h>

#include <filesystem>

namespace engine::sdl {

std::optional<FontLookup::Face> FolderFonts::Sans() const {
    std::error_code ec;
    if (files_.empty() || !std::filesystem::is_regular_file(files_.front(), ec)) return std::nullopt;
    return Face{files_.front(), 0};
}

std::optional<FontLookup::Face> FolderFonts::Covering(char32_t c) const {
    if (!TTF_WasInit() && TTF_Init() != 0) return std::nullopt;
    for (const std::string& file : files_) {
        // The size does not matter for the question; the face is opened only to ask it.
        TTF_Font* font = TTF_OpenFont(file.c_str(), 12);
        if (!font) continue;
        const bool has = TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
        TTF_CloseFont(font);
        if (has) return Face{file, 0};
    }
    return std::nullopt;
}

}  // namespace engine::sdl
