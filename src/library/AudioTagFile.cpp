#include "library/AudioTagFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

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
#include <wavfile.h>
#include <xiphcomment.h>

#include "engine/audio/AudioLoader.h"

struct AudioTagFile::Impl {
    TagLib::FileRef ref;
    // Set when the tag reader refused a file whose audio the decoder plays (an Ogg file with
    // a video stream beside its sound): the container's album as the decoder read it.
    bool decoderOnly = false;
    std::optional<std::string> decoderAlbum;
};

namespace {
std::string Bytes(const TagLib::ByteVector& data) { return std::string(data.data(), data.size()); }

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

AudioTagFile::AudioTagFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioTagFile::~AudioTagFile() = default;

std::unique_ptr<AudioTagFile> AudioTagFile::Open(const std::string& path) {
    {
        // The tag reader says only "no file" for any failure to open, so ask the system first.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) throw TagReadError("cannot open '" + path + "': " + std::strerror(errno));
    }
    auto impl = std::make_unique<Impl>();
    impl->ref = TagLib::FileRef(path.c_str(), true, TagLib::AudioProperties::Fast);
    std::string refused;
    if (impl->ref.isNull()) {
        refused = "'" + path + "' is not an audio file of a known format, or it is damaged";
    } else {
        // A tag reader may accept a file of another kind without complaint (a text file named
        // .mp3): a file without a sample rate holds no audio that could be played.
        const TagLib::AudioProperties* audio = impl->ref.audioProperties();
        if (!audio || audio->sampleRate() <= 0) refused = "'" + path + "' holds no audio stream (no sample rate found)";
    }
    if (refused.empty()) return std::unique_ptr<AudioTagFile>(new AudioTagFile(std::move(impl)));
    // The tag reader knows a container only by its first stream; the decoder has the last word
    // on whether the file plays.
    engine::ProbeResult probe = engine::AudioLoader::Probe(path);
    if (!probe.playable) throw TagReadError(refused);
    auto played = std::make_unique<Impl>();
    played->decoderOnly = true;
    played->decoderAlbum = std::move(probe.album);
    return std::unique_ptr<AudioTagFile>(new AudioTagFile(std::move(played)));
}

std::optional<std::string> AudioTagFile::Album() const {
    if (impl_->decoderOnly) return impl_->decoderAlbum;
    const TagLib::Tag* tag = impl_->ref.tag();
    if (tag && !tag->album().isEmpty()) return tag->album().to8Bit(true);
    // A WAV's tag is its ID3v2 chunk; many writers name the album only in the RIFF INFO chunk
    // (IPRD).
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(impl_->ref.file()); wav && wav->hasInfoTag()) {
        TagLib::String album = wav->InfoTag()->album();
        if (!album.isEmpty()) return album.to8Bit(true);
    }
    return std::nullopt;
}

std::vector<std::string> AudioTagFile::Pictures() const {
    std::vector<std::string> out;
    TagLib::File* file = impl_->ref.file();
    if (impl_->decoderOnly || !file) return out;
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
