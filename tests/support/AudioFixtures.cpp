/*
 * Makes short tagged audio files for tests in two stages. EncodeClip synthesises a mono sine and
 * sends it frame by frame through an FFmpeg encoder and muxer; WriteClipTags then reopens the
 * finished file with TagLib to add album and pictures. MakeSong runs them in that order, because
 * TagLib edits a file that must already exist. Failures that the helpers detect are thrown as
 * exceptions, and the Encoder struct releases FFmpeg's objects while they unwind.
 */
#include "AudioFixtures.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <attachedpictureframe.h>
#include <flacfile.h>
#include <flacpicture.h>
#include <id3v2tag.h>
#include <mp4coverart.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <opusfile.h>
#include <vorbisfile.h>
#include <wavfile.h>
#include <xiphcomment.h>

namespace {
// Names that FFmpeg resolves at run time. The codec names one particular encoder, so with an
// FFmpeg built without libmp3lame, for example, EncodeClip throws for Mp3.
struct Recipe {
    const char* muxer;
    const char* codec;
};

Recipe RecipeOf(Clip kind) {
    switch (kind) {
        case Clip::Wav:
            return {"wav", "pcm_s16le"};
        case Clip::Mp3:
            return {"mp3", "libmp3lame"};
        case Clip::M4a:
            // FFmpeg's "ipod" muxer writes the MP4 variant used for .m4a files.
            return {"ipod", "aac"};
        case Clip::Flac:
            return {"flac", "flac"};
        case Clip::OggVorbis:
            return {"ogg", "libvorbis"};
        case Clip::OggOpus:
            return {"ogg", "libopus"};
    }
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
    throw std::logic_error("unknown clip kind");
}

// FFmpeg reports failure as a negative code, so zero and positive results pass. The exception
// names the failed step and adds FFmpeg's own text for the code.
void Check(int rc, const char* what) {
    if (rc < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// Stores one mono sample in any of the encoders' sample formats.
void Put(AVFrame* frame, int i, double v) {
    // Packed and planar formats share a case because a single channel lies wholly in data[0]
    // either way. v must stay within -1 to 1; the integer scales then keep below the type's limit,
    // so 0.5 becomes 16000 in 16 bits and 1000000000 in 32 bits.
    switch (frame->format) {
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
            reinterpret_cast<int16_t*>(frame->data[0])[i] = static_cast<int16_t>(v * 32000);
            break;
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
            reinterpret_cast<int32_t*>(frame->data[0])[i] = static_cast<int32_t>(v * 2.0e9);
            break;
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP:
            reinterpret_cast<float*>(frame->data[0])[i] = static_cast<float>(v);
            break;
        default:
            throw std::runtime_error("unexpected sample format");
    }
}

// FFmpeg's objects of one encoding, released on every path.
struct Encoder {
    AVFormatContext* fc = nullptr;
    AVCodecContext* cc = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    // The free functions accept null, so an encoding that failed halfway is released just as well.
    ~Encoder() {
        av_packet_free(&pkt);
        av_frame_free(&frame);
        avcodec_free_context(&cc);
        if (fc) {
            // The output must be closed while fc still exists, since fc holds its handle. If the
            // failure came before avio_open, pb is null, which avio_closep accepts.
            if (!(fc->oformat->flags & AVFMT_NOFILE)) avio_closep(&fc->pb);
            avformat_free_context(fc);
        }
    }
};

// Moves the packets the encoder has ready into the file. EAGAIN means it wants more input and EOF
// that its flush is finished, so the same loop serves after each frame and after the final flush.
void Drain(AVCodecContext* cc, AVFormatContext* fc, AVStream* st, AVPacket* pkt) {
    for (;;) {
        int rc = avcodec_receive_packet(cc, pkt);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        Check(rc, "receive packet");
        // The encoder counts time in samples, but avformat_write_header may have given the stream
        // another time base. In a stream ticking in 1/1000 s, sample 1024 at 48000 Hz would become
        // 21.
        av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
        pkt->stream_index = st->index;
        // This call takes over the packet's data and leaves pkt blank, ready for the next round.
        Check(av_interleaved_write_frame(fc, pkt), "write packet");
    }
}

TagLib::ByteVector Vector(const std::string& bytes) {
    return TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// The caller must pass the result to addPicture, whose file or comment then owns and deletes it.
TagLib::FLAC::Picture* FlacPicture(const std::string& bytes) {
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType("image/jpeg");
    picture->setData(Vector(bytes));
    return picture;
}

// Adds one front cover frame for each picture; addFrame takes ownership of it. Without an album
// the tag's present album stays as it is.
void AddApic(TagLib::ID3v2::Tag* tag, const ClipTags& tags) {
    for (const std::string& bytes : tags.pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(Vector(bytes));
        tag->addFrame(frame);
    }
    if (tags.album) tag->setAlbum(TagLib::String(*tags.album, TagLib::String::UTF8));
}

void AddXiph(TagLib::Ogg::XiphComment* tag, const ClipTags& tags) {
    for (const std::string& bytes : tags.pictures) tag->addPicture(FlacPicture(bytes));
    if (tags.album) tag->setAlbum(TagLib::String(*tags.album, TagLib::String::UTF8));
}

// Opens the file with TagLib's class for its kind, lets fill change the tag, and saves.
template <class F, class Fill>
void Edit(const std::string& path, Fill fill) {
    // The file object lives only for this call, so the file is closed again on return and on a
    // throw.
    F file(path.c_str());
    if (!file.isValid()) throw std::runtime_error("TagLib cannot open '" + path + "'");
    fill(file);
    if (!file.save()) throw std::runtime_error("TagLib cannot save '" + path + "'");
}
}  // namespace

void EncodeClip(const std::string& path, Clip kind, double seconds, double hz, int rate,
                const std::optional<std::string>& title, const std::optional<std::string>& artist) {
    Recipe recipe = RecipeOf(kind);
    const AVCodec* codec = avcodec_find_encoder_by_name(recipe.codec);
    if (!codec) throw std::runtime_error(std::string("no encoder ") + recipe.codec);
    Encoder e;
    Check(avformat_alloc_output_context2(&e.fc, nullptr, recipe.muxer, path.c_str()), "output context");
    e.cc = avcodec_alloc_context3(codec);
    e.frame = av_frame_alloc();
    e.pkt = av_packet_alloc();
    // Short names only; e remains the owner.
    AVFormatContext* fc = e.fc;
    AVCodecContext* cc = e.cc;
    AVFrame* frame = e.frame;
    AVPacket* pkt = e.pkt;
    {
        AVStream* st = avformat_new_stream(fc, nullptr);
        cc->sample_rate = rate;
        av_channel_layout_default(&cc->ch_layout, 1);
        // Takes the first format the encoder lists, which differs between encoders; this is why
        // Put handles several.
        cc->sample_fmt = codec->sample_fmts[0];
        // PCM and FLAC are lossless, so a target bit rate matters only to the other kinds.
        if (kind != Clip::Wav && kind != Clip::Flac) cc->bit_rate = 64000;
        // One tick is one sample, so a frame's pts below is simply the index of its first sample.
        cc->time_base = {1, rate};
        // Such containers keep the codec's setup data in their header instead of in the packets.
        // The encoder has to know this before it is opened.
        if (fc->oformat->flags & AVFMT_GLOBALHEADER) cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(cc, codec, nullptr), "open encoder");
        // Copied only after opening, because that is when the encoder fills in its setup data,
        // which the header needs.
        Check(avcodec_parameters_from_context(st->codecpar, cc), "stream parameters");
        st->time_base = cc->time_base;
        // Ogg muxers write the stream's comments, the others the file's tags.
        AVDictionary** tags = (kind == Clip::OggVorbis || kind == Clip::OggOpus) ? &st->metadata : &fc->metadata;
        // Tags have to be set before avformat_write_header, where a muxer may already write them.
        if (title) av_dict_set(tags, "title", title->c_str(), 0);
        if (artist) av_dict_set(tags, "artist", artist->c_str(), 0);
        Check(avio_open(&fc->pb, path.c_str(), AVIO_FLAG_WRITE), "open output");
        Check(avformat_write_header(fc, nullptr), "write header");
        // A frame size of 0 means the encoder takes any number of samples, as PCM does.
        const int frameSize = cc->frame_size > 0 ? cc->frame_size : 1024;
        const int total = static_cast<int>(seconds * rate);
        // The last frame is filled completely, so a clip can run a little long: 0.25 s at 48000 Hz
        // is 12000 samples, which takes 12 frames of 1024, or 12288 samples.
        for (int pos = 0; pos < total; pos += frameSize) {
            // The encoder may still hold the previous buffer, so each round drops it and gets a
            // new one. Unref also resets the fields, hence they are all set again.
            av_frame_unref(frame);
            frame->nb_samples = frameSize;
            frame->format = cc->sample_fmt;
            frame->sample_rate = rate;
            Check(av_channel_layout_copy(&frame->ch_layout, &cc->ch_layout), "layout");
            Check(av_frame_get_buffer(frame, 0), "frame buffer");
            // The phase comes from pos + i, so the sine runs on across frames without a jump.
            for (int i = 0; i < frameSize; ++i)
                Put(frame, i, 0.5 * std::sin(2.0 * std::numbers::pi * hz * (pos + i) / rate));
            frame->pts = pos;
            Check(avcodec_send_frame(cc, frame), "send frame");
            Drain(cc, fc, st, pkt);
        }
        // A null frame starts the flush; without it, the packets an encoder still holds back would
        // be missing from the end.
        Check(avcodec_send_frame(cc, nullptr), "flush");
        Drain(cc, fc, st, pkt);
        Check(av_write_trailer(fc), "write trailer");
    }
}

void WriteClipTags(const std::string& path, Clip kind, const ClipTags& tags) {
    const TagLib::String album = tags.album ? TagLib::String(*tags.album, TagLib::String::UTF8) : TagLib::String();
    switch (kind) {
        case Clip::Mp3:
            // Passing true creates the ID3v2 tag if the file has none.
            return Edit<TagLib::MPEG::File>(path, [&](auto& f) { AddApic(f.ID3v2Tag(true), tags); });
        case Clip::Wav:
            return Edit<TagLib::RIFF::WAV::File>(path, [&](auto& f) { AddApic(f.ID3v2Tag(), tags); });
        case Clip::OggVorbis:
            return Edit<TagLib::Ogg::Vorbis::File>(path, [&](auto& f) { AddXiph(f.tag(), tags); });
        case Clip::OggOpus:
            return Edit<TagLib::Ogg::Opus::File>(path, [&](auto& f) { AddXiph(f.tag(), tags); });
        case Clip::Flac:
            return Edit<TagLib::FLAC::File>(path, [&](auto& f) {
                // FLAC keeps pictures in metadata blocks of the file, apart from the Xiph comment
                // that holds the album.
                for (const std::string& bytes : tags.pictures) f.addPicture(FlacPicture(bytes));
                if (tags.album) f.xiphComment(true)->setAlbum(album);
            });
        case Clip::M4a:
            return Edit<TagLib::MP4::File>(path, [&](auto& f) {
                TagLib::MP4::CoverArtList covers;
                for (const std::string& bytes : tags.pictures)
                    covers.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::JPEG, Vector(bytes)));
                // An empty list is not stored, so a call with only an album leaves existing covers
                // alone.
                if (!covers.isEmpty()) f.tag()->setItem("covr", TagLib::MP4::Item(covers));
                if (tags.album) f.tag()->setAlbum(album);
            });
    }
}

void MakeSong(const std::string& path, Clip kind, const ClipTags& tags, const ClipNames& names) {
    EncodeClip(path, kind, 0.25, 440.0, 48000, names.title, names.artist);
    // With neither album nor pictures the file stays exactly as FFmpeg wrote it.
    if (tags.album || !tags.pictures.empty()) WriteClipTags(path, kind, tags);
}
