#include "library/Metadata.h"

namespace {
bool Blank(const std::optional<std::string>& text) { return !text || text->empty(); }
}  // namespace

bool Metadata::Corrupted() const { return Blank(SongName) || Blank(SongPath); }

bool Metadata::Equals(const Metadata& other) const {
    // std::optional's comparison is the one wanted: absent equals only absent, texts compare
    // byte for byte.
    return SongName == other.SongName && SongPath == other.SongPath && Album == other.Album &&
           CoverPath == other.CoverPath;
}
