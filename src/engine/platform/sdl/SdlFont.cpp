#include "engine/platform/sdl/SdlFont.h"

#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/platform/sdl/TextBidi.h"
#include "engine/ui/Utf8.h"

namespace engine::sdl {
namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Sizes are opened per whole pixel; far larger ones would only waste memory.
constexpr int kLargestSize = SdlFont::largestSize;
// The size a face is opened at to ask which characters it has, when no size is open yet.
constexpr int kProbeSize = 32;
// Characters no font has are logged one line each up to this many, then once more in all.
constexpr int kLoggedUnshown = 16;

int WholeSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kLargestSize);
}

std::string CodePoint(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// Characters without a width of their own that change the one before them (combining marks,
// joiners, variation selectors): they stay in the run of that character when its font has them,
// so the shaper sees them together.
bool JoinsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x064B && c <= 0x065F) ||
           c == 0x0670 || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || c == 0x200C || c == 0x200D ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x3099 && c <= 0x309A) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Lays the coverage of white glyphs over the surface at (x, y), keeping the stronger coverage
// where runs overlap. Both surfaces hold 32-bit pixels with alpha in the top byte.
void Stamp(const SDL_Surface* glyphs, SDL_Surface* out, int x, int y) {
    for (int row = 0; row < glyphs->h; ++row) {
        const int to = y + row;
        if (to < 0 || to >= out->h) continue;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + row * glyphs->pitch);
        auto* into = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + to * out->pitch);
        for (int col = 0; col < glyphs->w; ++col) {
            const int at = x + col;
            if (at < 0 || at >= out->w) continue;
            const Uint32 alpha = std::max(from[col] >> 24, into[at] >> 24);
            into[at] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
}

// Calls `each(line, index)` for the lines of the text split at '\n'; returns the line count.
template <typename Each>
int ForEachLine(std::string_view text, Each each) {
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        each(text.substr(start, end - start), lines);
        ++lines;
        start = end + 1;
    }
    return lines;
}
}  // namespace

std::vector<std::uint8_t> GlyphCoverage(const SDL_Surface& surface) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(std::max(surface.w, 0)) * static_cast<std::size_t>(std::max(surface.h, 0)));
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(row[x] >> 24);
    }
    return coverage;
}

SdlFont::SdlFont(std::shared_ptr<const FontLookup> lookup) : lookup_(std::move(lookup)) {}

SdlFont::~SdlFont() {
    CloseFaces();
    if (started_) TTF_Quit();
}

void SdlFont::CloseFaces() {
    for (Face& face : faces_)
        for (auto& [size, font] : face.sizes) TTF_CloseFont(font);
    faces_.clear();
    faceOf_.clear();
}

const std::string& SdlFont::path() const {
    static const std::string none;
    return faces_.empty() ? none : faces_.front().file;
}

bool SdlFont::Open(std::string& error) {
    if (!started_) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf could not start: ") + TTF_GetError();
            return false;
        }
        started_ = true;
    }
    CloseFaces();
    Face main;
    if (auto sans = lookup_ ? lookup_->Sans() : std::nullopt) {
        main.file = sans->file;
        main.index = sans->index;
    } else {
        main.file = kDefaultFont;
    }
    faces_.push_back(std::move(main));
    if (!FontAt(0, kProbeSize)) {
        error = "no usable font: " + path() + " cannot be opened";
        return false;
    }
    return true;
}

TTF_Font* SdlFont::FontAt(int face, int size) const {
    Face& f = faces_[static_cast<std::size_t>(face)];
    if (auto it = f.sizes.find(size); it != f.sizes.end()) return it->second;
    if (!f.usable) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), size, f.index);
    if (!font) {
        Log::Error("Font " + f.file + " at " + std::to_string(size) + " px cannot be opened: " + TTF_GetError());
        // A stand-in font that fails once is not tried again; the main font is the only choice.
        if (face > 0) f.usable = false;
        return nullptr;
    }
    f.sizes[size] = font;
    return font;
}

bool SdlFont::Provides(int face, char32_t c) const {
    const Face& f = faces_[static_cast<std::size_t>(face)];
    if (!f.usable) return false;
    TTF_Font* font = f.sizes.empty() ? FontAt(face, kProbeSize) : f.sizes.begin()->second;
    return font && TTF_GlyphIsProvided32(font, c) != 0;
}

int SdlFont::FaceFor(char32_t c) const {
    if (auto it = faceOf_.find(c); it != faceOf_.end()) return it->second;
    const int face = IsControl(c) || Provides(0, c) ? 0 : FindFallback(c);
    faceOf_.emplace(c, face);
    return face;
}

int SdlFont::FindFallback(char32_t c) const {
    // Faces already open first: a script's characters mostly come from the font found for the
    // first of them, and asking the face is far cheaper than asking the font lookup.
    for (int i = 1; i < static_cast<int>(faces_.size()); ++i)
        if (Provides(i, c)) return i;
    ++queries_;
    if (auto found = lookup_ ? lookup_->Covering(c) : std::nullopt) {
        auto known = std::find_if(faces_.begin(), faces_.end(),
                                  [&](const Face& f) { return f.file == found->file && f.index == found->index; });
        if (known == faces_.end()) {
            faces_.push_back(Face{found->file, found->index, true, {}});
            const int added = static_cast<int>(faces_.size()) - 1;
            if (Provides(added, c)) {
                Log::Info("UI text: characters the main font lacks are drawn from " + found->file);
                return added;
            }
        }
    }
    if (unshown_ < kLoggedUnshown)
        Log::Warning("UI text: no installed font has a glyph for " + CodePoint(c) + "; it shows as a box");
    else if (unshown_ == kLoggedUnshown)
        Log::Warning("UI text: more characters have no glyph in any installed font; they are not logged");
    ++unshown_;
    return -1;
}

void SdlFont::Prepare(TTF_Font* font, const Run& run) const {
    TTF_SetFontDirection(font, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    // Text of no script of its own (digits, punctuation) is shaped as Latin is.
    const std::string script = TextBidi::TagName(run.script ? run.script : HB_TAG('L', 'a', 't', 'n'));
    TTF_SetFontScriptName(font, script.c_str());
}

int SdlFont::Layout(std::string_view line, int size) const {
    text_.clear();
    runs_.clear();
    chars_.clear();
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char32_t c = utf8::Next(line, pos);
        if (c != 0) chars_.push_back(c);
    }
    const std::vector<std::uint8_t> levels = TextBidi::Levels(chars_);
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const char32_t c = chars_[i];
        int face = std::max(FaceFor(c), 0);
        if (face > 0 && !faces_[static_cast<std::size_t>(face)].usable) face = 0;
        if (!runs_.empty() && runs_.back().face != face && JoinsPrevious(c) && Provides(runs_.back().face, c))
            face = runs_.back().face;
        // Characters of no script of their own go with the run they are in.
        const std::uint32_t script = TextBidi::ScriptTag(c);
        const bool sameScript = runs_.empty() || script == 0 || runs_.back().script == 0 || runs_.back().script == script;
        if (runs_.empty() || runs_.back().face != face || runs_.back().level != levels[i] || !sameScript)
            runs_.push_back(Run{face, text_.size(), text_.size(), 0, levels[i], script});
        else if (runs_.back().script == 0)
            runs_.back().script = script;
        utf8::Append(text_, c);
        runs_.back().end = text_.size();
    }
    int width = 0;
    for (Run& run : runs_) {
        TTF_Font* font = FontAt(run.face, size);
        if (!font && run.face > 0) font = FontAt(run.face = 0, size);
        piece_.assign(text_, run.begin, run.end - run.begin);
        int w = 0;
        int h = 0;
        if (font) Prepare(font, run);
        if (font && TTF_SizeUTF8(font, piece_.c_str(), &w, &h) == 0) run.width = w;
        width += run.width;
    }
    // Runs are drawn left to right in the order the levels give.
    if (std::any_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.level > 0; })) {
        std::vector<std::uint8_t> runLevels;
        for (const Run& run : runs_) runLevels.push_back(run.level);
        std::vector<Run> visual;
        for (std::size_t i : TextBidi::VisualOrder(runLevels)) visual.push_back(runs_[i]);
        runs_ = std::move(visual);
    }
    return width;
}

glm::vec2 SdlFont::Measure(std::string_view text, float pixelSize) const {
    if (faces_.empty()) return glm::vec2(0.0f);
    const int size = WholeSize(pixelSize);
    TTF_Font* font = FontAt(0, size);
    if (!font) return glm::vec2(0.0f);
    int widest = 0;
    const int lines = ForEachLine(text, [&](std::string_view line, int) { widest = std::max(widest, Layout(line, size)); });
    // The font was opened at the whole size; scale back to the size asked for.
    const float ratio = pixelSize / static_cast<float>(size);
    return glm::vec2(static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))) * ratio;
}

SDL_Surface* SdlFont::Render(const std::string& text, float pixelSize, int lineAlign) const {
    if (faces_.empty()) return nullptr;
    const int size = WholeSize(pixelSize);
    TTF_Font* main = FontAt(0, size);
    if (!main) return nullptr;
    int widest = 0;
    const int lines = ForEachLine(text, [&](std::string_view line, int) { widest = std::max(widest, Layout(line, size)); });
    const int lineSkip = TTF_FontLineSkip(main);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(widest, 1), std::max(lines * lineSkip, 1), 32,
                                                      SDL_PIXELFORMAT_ABGR8888);
    if (!out) {
        Log::Error("Text '" + text + "' cannot be drawn: " + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0x00FFFFFFu);
    std::string failure;
    ForEachLine(text, [&](std::string_view line, int index) {
        // A single line is still laid out from measuring it above.
        const int width = lines == 1 ? widest : Layout(line, size);
        int x = (widest - width) * std::clamp(lineAlign, 0, 2) / 2;
        for (const Run& run : runs_) {
            TTF_Font* font = FontAt(run.face, size);
            if (run.width <= 0 || !font) continue;
            piece_.assign(text_, run.begin, run.end - run.begin);
            Prepare(font, run);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece_.c_str(), SDL_Color{255, 255, 255, 255});
            if (glyphs && glyphs->format->BytesPerPixel == 4) {
                // Every face sits on the main font's baseline, whatever its own ascent.
                Stamp(glyphs, out, x, index * lineSkip + TTF_FontAscent(main) - TTF_FontAscent(font));
            } else if (failure.empty()) {
                failure = glyphs ? "unexpected pixel format" : TTF_GetError();
            }
            SDL_FreeSurface(glyphs);
            x += run.width;
        }
    });
    // The rest of the text is still drawn; the caller keeps the result, so this is logged once.
    if (!failure.empty()) Log::Error("Text '" + text + "' cannot be drawn in full: " + failure);
    return out;
}

const std::string& SdlFont::FileFor(char32_t c) const {
    if (faces_.empty()) return path();
    return faces_[static_cast<std::size_t>(std::max(FaceFor(c), 0))].file;
}

bool SdlFont::HasGlyph(char32_t c) const {
    return !faces_.empty() && FaceFor(c) >= 0;
}

}  // namespace engine::sdl
