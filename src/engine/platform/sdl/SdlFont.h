#pragma once
#include <map>
#include <string>

#include "engine/ui/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

/// The UI's font through SDL_ttf: the system's sans font as fontconfig names it, else DejaVu Sans.
/// Opened per whole pixel size on first use. Main thread only.
class SdlFont : public FontMetrics {
public:
    SdlFont() = default;
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    /// Starts SDL_ttf and finds the font file; false with a reason when neither can be had.
    bool Open(std::string& error);
    const std::string& path() const { return path_; }

    glm::vec2 Measure(std::string_view text, float pixelSize) const override;
    /// White text with alpha coverage, lines aligned left, centre or right (0, 1, 2); the caller
    /// frees the surface. nullptr with one error line per failing text when it cannot be drawn.
    SDL_Surface* Render(const std::string& text, float pixelSize, int lineAlign) const;

    /// The font file fontconfig picks for "sans", or the DejaVu fallback when it picks none.
    static std::string FindFontFile();

private:
    TTF_Font* FontFor(float pixelSize) const;

    std::string path_;
    bool started_ = false;
    mutable std::map<int, TTF_Font*> sizes_;
};

}  // namespace engine::sdl
