#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/FontLookup.h"

namespace engine::sdl {

/// Fonts shipped with the program instead of installed ones (a browser page has no system
/// fonts to read): the given font files in order, the first the sans-serif face, each later one
/// asked for the characters the earlier ones lack. Main thread only.
class FolderFonts : public FontLookup {
public:
    explicit FolderFonts(std::vector<std::string> files) : files_(std::move(files)) {}

    /// The first file, when it exists.
    std::optional<Face> Sans() const override;
    /// The first file with a glyph for `c` (read with SDL_ttf); nullopt when none has one.
    std::optional<Face> Covering(char32_t c) const override;

private:
    std::vector<std::string> files_;
};

}  // namespace engine::sdl
