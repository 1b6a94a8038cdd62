#pragma once
#include <optional>
#include <string>

#include "engine/ui/FontLookup.h"

typedef struct _FcConfig FcConfig;

namespace engine::desktop {

/// The system's fonts as fontconfig knows them (libfontconfig, no process spawned). The
/// configuration is loaded at the first lookup and kept for the later ones. Main thread only.
class FontconfigLookup : public FontLookup {
public:
    FontconfigLookup() = default;
    ~FontconfigLookup() override;
    FontconfigLookup(const FontconfigLookup&) = delete;
    FontconfigLookup& operator=(const FontconfigLookup&) = delete;

    /// The face fontconfig picks for "sans"; nullopt when it picks none or its file is missing.
    std::optional<Face> Sans() const override;
    /// The face nearest to "sans" in fontconfig's ranking that has a glyph for `c` and can be
    /// drawn as a white coverage mask at any size. Costs a sort of the installed fonts.
    std::optional<Face> Covering(char32_t c) const override;

private:
    FcConfig* Config() const;
    mutable FcConfig* config_ = nullptr;
    mutable bool loaded_ = false;
};

}  // namespace engine::desktop
