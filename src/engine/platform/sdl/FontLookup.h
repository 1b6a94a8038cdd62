#pragma once
#include <optional>
#include <string>

typedef struct _FcConfig FcConfig;

namespace engine::sdl {

/// The system's fonts as fontconfig knows them (libfontconfig, no process spawned). The
/// configuration is loaded once, on construction, and kept for the lookups. Main thread only.
class FontLookup {
public:
    /// A font face: its file and the face's index inside it (collections hold several).
    struct Face {
        std::string file;
        long index = 0;
        bool operator==(const Face&) const = default;
    };

    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    /// The face fontconfig picks for "sans"; nullopt when it picks none or its file is missing.
    std::optional<Face> Sans() const;
    /// The face nearest to "sans" in fontconfig's ranking that has a glyph for `c` and can be
    /// drawn as a white coverage mask at any size (scalable, not a colour font); nullopt when
    /// no installed font qualifies. Costs a sort of the installed fonts: callers cache it.
    std::optional<Face> Covering(char32_t c) const;

private:
    FcConfig* config_ = nullptr;
};

}  // namespace engine::sdl
