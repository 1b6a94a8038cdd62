#pragma once
#include <optional>
#include <string>

namespace library {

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
    /// The title and artist tags. Absent: the tags were not read yet (a library saved before
    /// they were kept); "" (or an absent artist beside a title): the file has none.
    std::optional<std::string> Title;
    std::optional<std::string> Artist;

    /// True when `SongName` or `SongPath` is absent or empty.
    bool Corrupted() const;
    /// True when the four fields `SongName`, `SongPath`, `Album` and `CoverPath` equal the
    /// other's as exact text; absent equals only absent. Title and artist come from the same
    /// file as the album and do not take part.
    bool Equals(const Metadata& other) const;
    /// Whether the title and artist tags were read (a record made now, or saved with them).
    bool TagsRead() const { return Title.has_value(); }
};

/// What the song list shows first for a song: its title tag, else its file name without the
/// extension ("Intro" for Intro.mp3; a name that is only an extension, ".ogg", stays whole).
std::string ShownTitle(const Metadata& song);
/// The file name without its extension, as ShownTitle uses it.
std::string NameWithoutExtension(const std::string& fileName);

}  // namespace library
