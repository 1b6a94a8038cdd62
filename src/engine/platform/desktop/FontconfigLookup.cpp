#include "engine/platform/desktop/FontconfigLookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine::desktop {
namespace {
// The "sans" pattern with fontconfig's substitutions applied, ready for matching.
FcPattern* SansPattern(FcConfig* config, FcCharSet* needs) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
    if (!pattern) return nullptr;
    if (needs) {
        FcPatternAddCharSet(pattern, FC_CHARSET, needs);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::optional<FontLookup::Face> FaceOf(const FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontLookup::Face face{reinterpret_cast<const char*>(file), 0};
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(face.file, ec)) return std::nullopt;
    return face;
}

// Whether a font can stand in for `c`: it has the glyph, scales to any size and draws its
// glyphs as outlines (a colour font's pictures would come out as flat silhouettes).
bool Serves(const FcPattern* font, char32_t c) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c))
        return false;
    FcBool flag = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &flag) != FcResultMatch || !flag) return false;
    flag = FcFalse;
    return !(FcPatternGetBool(font, FC_COLOR, 0, &flag) == FcResultMatch && flag);
}
}  // namespace

FontconfigLookup::~FontconfigLookup() {
    if (config_) FcConfigDestroy(config_);
}

FcConfig* FontconfigLookup::Config() const {
    if (!loaded_) {
        config_ = FcInitLoadConfigAndFonts();
        loaded_ = true;
    }
    return config_;
}

std::optional<FontLookup::Face> FontconfigLookup::Sans() const {
    FcConfig* config = Config();
    if (!config) return std::nullopt;
    FcPattern* pattern = SansPattern(config, nullptr);
    if (!pattern) return std::nullopt;
    std::optional<Face> found;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        found = FaceOf(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

std::optional<FontLookup::Face> FontconfigLookup::Covering(char32_t c) const {
    FcConfig* config = Config();
    if (!config) return std::nullopt;
    FcCharSet* needs = FcCharSetCreate();
    if (!needs) return std::nullopt;
    FcCharSetAddChar(needs, c);
    FcPattern* pattern = SansPattern(config, needs);
    FcCharSetDestroy(needs);
    if (!pattern) return std::nullopt;
    std::optional<Face> found;
    FcResult result = FcResultNoMatch;
    // Untrimmed: a font left out for adding nothing new may be the first one that qualifies.
    if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < fonts->nfont && !found; ++i)
            if (Serves(fonts->fonts[i], c)) found = FaceOf(fonts->fonts[i]);
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace engine::desktop
