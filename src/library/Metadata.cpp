#include "library/Metadata.h"

namespace library {

namespace {
bool Blank(const std::optional<std::string>& text) {
    return !text || text->empty();
}
}  // namespace

bool Metadata::Corrupted() const {
    return Blank(SongName) || Blank(SongPath);
}

bool Metadata::Equals(const Metadata& other) const {
    // std::optional's comparison is the one wanted: absent equals only absent, texts compare
    // byte for byte.
    return SongName == other.SongName && SongPath == other.SongPath && Album == other.Album &&
           CoverPath == other.CoverPath;
}

std::string NameWithoutExtension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return fileName;
    return fileName.substr(0, dot);
}

std::string ShownTitle(const Metadata& song) {
    if (!Blank(song.Title)) return *song.Title;
    return NameWithoutExtension(song.SongName.value_or(std::string()));
}

}  // namespace library
