#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontLookup.h"
#include "engine/ui/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

/// The glyph coverage of a surface that SdlFont::Render made (its alpha), one byte per pixel,
/// rows from the top.
std::vector<std::uint8_t> GlyphCoverage(const SDL_Surface& surface);

/// The UI's font through SDL_ttf: the system's sans font as the platform's font lookup names it,
/// else DejaVu Sans. A character the font has no glyph for is drawn from another installed font
/// that has one (the lookup's choice, tried once per character and remembered, as is "none has it"), at the
/// same pixel size on the same baseline, so lines keep the main font's height. Lines are shaped
/// by HarfBuzz with each run's script and direction (Arabic letters join), and right-to-left and
/// mixed lines are ordered by the bidirectional algorithm (FriBidi). Measuring and drawing split
/// lines into the same runs, so what is measured is what is drawn. Each face is
/// opened per whole pixel size on first use. Main thread only.
class SdlFont : public FontMetrics {
public:
    /// Largest pixel size a face is opened at; larger texts are drawn from renderings of it.
    static constexpr int largestSize = 512;

    /// lookup: the platform's installed fonts (nullptr: the default font only, no stand-ins).
    explicit SdlFont(std::shared_ptr<const FontLookup> lookup);
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    /// Starts SDL_ttf and finds the font file; false with a reason when neither can be had.
    bool Open(std::string& error);
    /// The main font's file.
    const std::string& path() const;

    glm::vec2 Measure(std::string_view text, float pixelSize) const override;
    /// White text with alpha coverage, lines aligned left, centre or right (0, 1, 2); the caller
    /// frees the surface. nullptr with one error line per failing text when it cannot be drawn.
    SDL_Surface* Render(const std::string& text, float pixelSize, int lineAlign) const;

    /// The file of the font that draws `c`: the main font's when it has the glyph or when no
    /// installed font has one (it then shows the main font's missing-glyph box).
    const std::string& FileFor(char32_t c) const;
    /// Whether the font that draws `c` has a real glyph for it (false: the missing-glyph box).
    bool HasGlyph(char32_t c) const;
    /// How many times the font lookup was asked for a font with a character the open faces lack
    /// (once per such character; text already seen never asks again).
    int fallbackQueries() const { return queries_; }

private:
    struct Face {
        std::string file;
        long index = 0;
        bool usable = true;
        std::map<int, TTF_Font*> sizes;
    };
    // A stretch of a line drawn with one face, one direction and one script: bytes [begin, end)
    // of the line's re-encoded text, in logical order.
    struct Run {
        int face = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        int width = 0;
        // Its embedding level (odd: right to left) and its script's tag (0: none of its own).
        std::uint8_t level = 0;
        std::uint32_t script = 0;
    };
    // Sets the run's direction and script on the font before it is measured or drawn.
    void Prepare(TTF_Font* font, const Run& run) const;

    // Closes every open size of every face and forgets which face has which character.
    void CloseFaces();
    TTF_Font* FontAt(int face, int size) const;
    bool Provides(int face, char32_t c) const;
    // The face that has `c` (-1 when none has it); looked up once per character.
    int FaceFor(char32_t c) const;
    int FindFallback(char32_t c) const;
    // Splits one line into runs of `text_` measured at `size`, in the order they are drawn left
    // to right; returns the line's width.
    int Layout(std::string_view line, int size) const;

    std::shared_ptr<const FontLookup> lookup_;
    bool started_ = false;
    // Faces only ever join at the end; a deque keeps references to the earlier ones valid.
    mutable std::deque<Face> faces_;
    mutable std::unordered_map<char32_t, int> faceOf_;
    mutable int unshown_ = 0;
    mutable int queries_ = 0;
    // Scratch of the last Layout, reused so measuring known text allocates nothing.
    mutable std::string text_;
    mutable std::string piece_;
    mutable std::vector<Run> runs_;
    mutable std::u32string chars_;
};

}  // namespace engine::sdl
