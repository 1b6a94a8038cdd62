#pragma once
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

/// The shape of a generated music folder.
struct MusicTreeShape {
    /// Folders holding songs, in chains of `depth` nested folders (every folder of a chain holds
    /// songs, not only the last).
    int folders = 2000;
    int songsPerFolder = 5;
    int depth = 20;
    /// Longest full path of a song, in bytes (the system's limit is 4,095).
    std::size_t maxPathBytes = 3900;
    /// Every how many folders one gets the junk files.
    int junkEvery = 50;
};

/// A music folder made of hard links to a handful of real clips (MP3, FLAC, M4A, Ogg Vorbis,
/// Ogg Opus and WAV, each with its own album, four of them with covers, two sharing one picture),
/// under names in many scripts: precomposed and combining accents (both spellings of one name
/// in one folder), Greek, Cyrillic, Arabic, Hebrew, Devanagari, Thai, CJK, Hangul, emoji with
/// joiners, skin tones and flags, spaces at the ends, quotes, shell and URL characters, hidden
/// files and upper-case extensions. Some file names are 253 to 255 bytes long, and every fourth
/// chain has long folder names, so its deepest songs have paths of several thousand bytes.
/// Junk beside the songs: text files and an empty file named as songs (each fails to read),
/// files of other kinds, a dangling link named as a song, and a part-downloaded song.
struct MusicTree {
    /// Every song, by full path (byte-exact as made).
    std::vector<std::string> songs;
    /// The files named as songs that hold no readable audio.
    std::vector<std::string> unreadable;
    /// Folders made (the root not counted).
    std::size_t folders = 0;
    std::size_t longestPath = 0;
    std::size_t longestName = 0;
    /// The clips' albums ("" for the clip without one).
    std::set<std::string> albums;
    /// Distinct pictures among the clips' covers.
    std::size_t distinctCovers = 0;
    /// Distinct clip contents among the songs that carry a cover (each gives one thumbnail).
    std::size_t coveredContents = 0;
};

/// Makes the tree in `music` (created if missing), encoding the clips into `clips` (which must be
/// outside `music` and on the same file system, so that the songs can be hard links; copies are
/// made where a link cannot be). Throws when a file cannot be made.
MusicTree MakeMusicTree(const std::filesystem::path& music, const std::filesystem::path& clips,
                        const MusicTreeShape& shape = {});
