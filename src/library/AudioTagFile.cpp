#include "library/AudioTagFile.h"

#include <attachedpictureframe.h>
#include <fileref.h>
#include <flacfile.h>
#include <flacpicture.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <tag.h>
#include <tfilestream.h>
#include <wavfile.h>
#include <xiphcomment.h>

#include "engine/Files.h"
#include "engine/audio/AudioLoader.h"

namespace library {

namespace {
// A descriptor-backed stream that answers with the file's name, so that the tag reader picks
// the format from the name first; an unnamed one makes it look at the content only.
class NamedStream : public TagLib::FileStream {
public:
    NamedStream(int fd, std::string name) : TagLib::FileStream(fd, true), _name(std::move(name)) {}
    TagLib::FileName name() const override { return _name.c_str(); }

private:
    std::string _name;
};
}  // namespace

struct AudioTagFile::Impl {
    // The stream outlives the reader that uses it (members end in reverse order).
    std::unique_ptr<TagLib::IOStream> stream;
    TagLib::FileRef ref;
    // Set when the tag reader refused a file whose audio the decoder plays (an Ogg file with
    // a video stream beside its sound): the container's album as the decoder read it.
    bool decoderOnly = false;
    std::optional<std::string> decoderAlbum;
    std::optional<std::string> decoderTitle;
    std::optional<std::string> decoderArtist;
};

namespace {
std::string Bytes(const TagLib::ByteVector& data) {
    return std::string(data.data(), data.size());
}

void AddApicFrames(TagLib::ID3v2::Tag* tag, std::vector<std::string>& out) {
    if (!tag) return;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC"))
        if (auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
            out.push_back(Bytes(picture->picture()));
}

void AddFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures, std::vector<std::string>& out) {
    for (TagLib::FLAC::Picture* picture : pictures) out.push_back(Bytes(picture->data()));
}
}  // namespace

AudioTagFile::AudioTagFile(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
AudioTagFile::~AudioTagFile() = default;

namespace {
bool HasAudio(const TagLib::FileRef& ref) {
    const TagLib::AudioProperties* audio = ref.isNull() ? nullptr : ref.audioProperties();
    return audio && audio->sampleRate() > 0;
}

// Opens the file as a regular file (a pipe or a device swapped in after the listing is refused
// here, never waited on) and parses it; named: from the name's format first, else the content's.
std::unique_ptr<AudioTagFile::Impl> Parse(const std::string& path, bool byName) {
    std::string why;
    int fd = engine::OpenRegularFile(path, why);
    if (fd < 0) throw TagReadError("cannot open '" + path + "': " + why);
    auto impl = std::make_unique<AudioTagFile::Impl>();
    // The stream owns the descriptor from here on.
    impl->stream = std::make_unique<NamedStream>(fd, byName ? path : std::string());
    impl->ref = TagLib::FileRef(impl->stream.get(), true, TagLib::AudioProperties::Fast);
    return impl;
}
}  // namespace

std::unique_ptr<AudioTagFile> AudioTagFile::Open(const std::string& path) {
    auto impl = Parse(path, true);
    // A file whose name does not fit its content (an Ogg file named .mp3) may be taken for the
    // name's format and found to hold no audio: its content decides then.
    if (!HasAudio(impl->ref)) {
        auto byContent = Parse(path, false);
        if (!byContent->ref.isNull()) impl = std::move(byContent);
    }
    std::string refused;
    if (impl->ref.isNull()) {
        refused = "'" + path + "' is not an audio file of a known format, or it is damaged";
    } else if (!HasAudio(impl->ref)) {
        // A tag reader may accept a file of another kind without complaint (a text file named
        // .mp3): a file without a sample rate holds no audio that could be played.
        refused = "'" + path + "' holds no audio stream (no sample rate found)";
    }
    if (refused.empty()) return std::unique_ptr<AudioTagFile>(new AudioTagFile(std::move(impl)));
    // The tag reader knows a container only by its first stream; the decoder has the last word
    // on whether the file plays (the file was found a regular one above).
    engine::ProbeResult probe = engine::AudioLoader::Probe(path);
    if (!probe.playable) throw TagReadError(refused);
    auto played = std::make_unique<Impl>();
    played->decoderOnly = true;
    played->decoderAlbum = std::move(probe.album);
    played->decoderTitle = std::move(probe.title);
    played->decoderArtist = std::move(probe.artist);
    return std::unique_ptr<AudioTagFile>(new AudioTagFile(std::move(played)));
}

std::optional<std::string> AudioTagFile::TagText(TagLib::String (TagLib::Tag::*field)() const) const {
    const TagLib::Tag* tag = _impl->ref.tag();
    if (tag && !(tag->*field)().isEmpty()) return (tag->*field)().to8Bit(true);
    // A WAV's tag is its ID3v2 chunk; many writers name the album, title and artist only in the
    // RIFF INFO chunk (IPRD, INAM, IART).
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(_impl->ref.file()); wav && wav->hasInfoTag()) {
        TagLib::String text = (wav->InfoTag()->*field)();
        if (!text.isEmpty()) return text.to8Bit(true);
    }
    return std::nullopt;
}

std::optional<std::string> AudioTagFile::Album() const {
    if (_impl->decoderOnly) return _impl->decoderAlbum;
    return TagText(&TagLib::Tag::album);
}

std::optional<std::string> AudioTagFile::Title() const {
    if (_impl->decoderOnly) return _impl->decoderTitle;
    return TagText(&TagLib::Tag::title);
}

std::optional<std::string> AudioTagFile::Artist() const {
    if (_impl->decoderOnly) return _impl->decoderArtist;
    return TagText(&TagLib::Tag::artist);
}

std::vector<std::string> AudioTagFile::Pictures() const {
    std::vector<std::string> out;
    TagLib::File* file = _impl->ref.file();
    if (_impl->decoderOnly || !file) return out;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        if (mpeg->hasID3v2Tag()) AddApicFrames(mpeg->ID3v2Tag(), out);
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        AddFlacPictures(flac->pictureList(), out);
        if (out.empty() && flac->hasID3v2Tag()) AddApicFrames(flac->ID3v2Tag(), out);
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        if (wav->hasID3v2Tag()) AddApicFrames(wav->ID3v2Tag(), out);
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        if (TagLib::MP4::Tag* tag = mp4->tag(); tag && tag->contains("covr"))
            for (const TagLib::MP4::CoverArt& cover : tag->item("covr").toCoverArtList())
                out.push_back(Bytes(cover.data()));
    } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag())) {
        // Every Ogg kind (Vorbis, Opus, Speex, Ogg FLAC) keeps its pictures in the comment.
        AddFlacPictures(xiph->pictureList(), out);
    } else if (auto* id3 = dynamic_cast<TagLib::ID3v2::Tag*>(file->tag())) {
        // Other containers whose only tag is ID3v2 (AIFF).
        AddApicFrames(id3, out);
    }
    return out;
}

}  // namespace library
