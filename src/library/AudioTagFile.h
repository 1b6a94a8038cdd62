#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TagLib {
class String;
class Tag;
}  // namespace TagLib

namespace library {

/// The error of a file that the tag reader cannot read as audio.
class TagReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An audio file opened with the tag reader (TagLib), the format found from the name and the
/// content. Only the album, title and artist texts and the embedded pictures are read from it.
class AudioTagFile {
public:
    /// Opens and parses the file through a descriptor checked to be a regular file; throws
    /// TagReadError when it cannot be read, is not a regular file, is of no known format, or
    /// holds no audio (no sample rate: a text file named .mp3 fails here). The format is taken
    /// from the name, and from the content when the name's format finds no audio in it.
    /// A file the tag reader refuses is still opened when the audio decoder plays it (an Ogg
    /// file whose first stream is a video): its album then comes from the decoder, without
    /// pictures.
    static std::unique_ptr<AudioTagFile> Open(const std::string& path);
    ~AudioTagFile();
    AudioTagFile(const AudioTagFile&) = delete;
    AudioTagFile& operator=(const AudioTagFile&) = delete;

    /// The album text in UTF-8, or nothing when the tag has none (a WAV without an ID3v2 album
    /// gives its RIFF INFO album).
    std::optional<std::string> Album() const;
    /// The title and the artist in UTF-8, or nothing when the tag has none (a WAV's RIFF INFO
    /// chunk serves as for the album).
    std::optional<std::string> Title() const;
    std::optional<std::string> Artist() const;
    /// The raw bytes of every embedded picture, in the tag's order (ID3v2 APIC frames, FLAC
    /// picture blocks, MP4 "covr" items, Ogg METADATA_BLOCK_PICTURE fields).
    std::vector<std::string> Pictures() const;

    struct Impl;

private:
    std::optional<std::string> TagText(TagLib::String (TagLib::Tag::*field)() const) const;
    explicit AudioTagFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace library
