#pragma once
#include <optional>
#include <string>

/// The song record that the music library passes around. A small value type: copied, never
/// shared. Each text may be absent (nothing) or present; most checks treat absent and empty
/// alike, `Equals` does not.
struct Metadata {
    /// Name shown for the song: the file's name with its extension, without its folder.
    std::optional<std::string> SongName;
    /// Full path of the audio file; identifies the song.
    std::optional<std::string> SongPath;
    /// Album tag of the file; may be absent or empty.
    std::optional<std::string> Album;
    /// Full path of the cached cover thumbnail; absent when the file has no embedded picture.
    std::optional<std::string> CoverPath;

    /// True when `SongName` or `SongPath` is absent or empty.
    bool Corrupted() const;
    /// True when all four fields equal the other's as exact text; absent equals only absent.
    bool Equals(const Metadata& other) const;
};
