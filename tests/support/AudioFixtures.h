#pragma once
#include <optional>
#include <string>
#include <vector>

/// Kinds of short clips the library's tests make (file content; the name is the test's choice).
enum class Clip { Wav, Mp3, M4a, Flac, OggVorbis, OggOpus };

/// Encodes a short mono sine clip at `rate` Hz with FFmpeg's libraries; throws when encoding fails.
/// `title` and `artist`, when given, are written by FFmpeg's muxer into the container's own tag
/// (ID3v2, RIFF INFO, MP4 items, Vorbis comments), so the tag reader reads what another writer
/// wrote.
void EncodeClip(const std::string& path, Clip kind, double seconds = 0.25, double hz = 440.0, int rate = 48000,
                const std::optional<std::string>& title = std::nullopt,
                const std::optional<std::string>& artist = std::nullopt);

/// Tag content written into a clip with TagLib.
struct ClipTags {
    std::optional<std::string> album;
    /// Raw picture bytes, in order.
    std::vector<std::string> pictures;
};

/// The title and artist a clip's encoder writes (see EncodeClip).
struct ClipNames {
    std::optional<std::string> title;
    std::optional<std::string> artist;
};

/// Writes the album and pictures into the clip's native tag (ID3v2, FLAC blocks, MP4 items,
/// Xiph comment); throws when TagLib cannot save.
void WriteClipTags(const std::string& path, Clip kind, const ClipTags& tags);

/// A clip with tags in one call.
void MakeSong(const std::string& path, Clip kind, const ClipTags& tags = {}, const ClipNames& names = {});
