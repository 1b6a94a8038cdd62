#include "engine/platform/ffmpeg/FfmpegDecoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace engine::ffmpeg {
namespace {
// 4 kbit/s: below every codec's usual rates, so a real song is always reserved in full.
constexpr double kLowestBytesPerSecond = 500.0;
// Sample rates of real recordings: from telephone-like 1 kHz up to 768 kHz studio masters.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 768000;

std::string ErrorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

// The song read through a descriptor that was checked to be a regular file when it opened:
// FFmpeg never opens the path itself, so every open (the first, and each one a looping stream
// makes again) refuses a file swapped for a named pipe or a device, and reads go on from the
// checked file whatever is put under its name later.
class CheckedFile {
public:
    CheckedFile() = default;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;
    ~CheckedFile() {
        if (context_) {
            av_freep(&context_->buffer);
            avio_context_free(&context_);
        }
        if (fd_ >= 0) ::close(fd_);
    }

    // "" once open, else why not ("it is a named pipe, not a regular file").
    std::string Open(const std::string& path) {
        std::string why;
        fd_ = OpenRegularFile(path, why);
        if (fd_ < 0) return why;
        constexpr int kBufferBytes = 32768;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
        if (buffer) context_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &ReadPiece, nullptr, &SeekTo);
        if (!context_) {
            av_free(buffer);
            return "out of memory";
        }
        return {};
    }
    AVIOContext* context() const { return context_; }
    // The file's size now (-1 when it cannot be told).
    std::int64_t size() const {
        struct stat info {};
        return ::fstat(fd_, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
    }

private:
    static int ReadPiece(void* opaque, std::uint8_t* buffer, int bytes) {
        auto* self = static_cast<CheckedFile*>(opaque);
        for (;;) {
            ssize_t n = ::pread(self->fd_, buffer, static_cast<std::size_t>(bytes), self->position_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return AVERROR(errno);
            if (n == 0) return AVERROR_EOF;
            self->position_ += n;
            return static_cast<int>(n);
        }
    }
    static std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<CheckedFile*>(opaque);
        if (whence & AVSEEK_SIZE) return self->size();
        std::int64_t to = -1;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                to = offset;
                break;
            case SEEK_CUR:
                to = self->position_ + offset;
                break;
            case SEEK_END:
                to = self->size() + offset;
                break;
            default:
                return AVERROR(EINVAL);
        }
        if (to < 0) return AVERROR(EINVAL);
        self->position_ = to;
        return to;
    }

    int fd_ = -1;
    std::int64_t position_ = 0;
    AVIOContext* context_ = nullptr;
};

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerCloser {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// One decode: the open file, its audio stream's decoder, and the converter to stereo float.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { av_channel_layout_uninit(&inLayout_); }

    std::string Open(const std::string& path, int rate) {
        if (std::string why = file_.Open(path); !why.empty()) return why;
        AVFormatContext* raw = avformat_alloc_context();
        if (!raw) return "out of memory";
        raw->pb = file_.context();
        raw->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The path is only a hint for the format (its extension); the bytes come from the file.
        if (int e = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); e < 0) return ErrorText(e);
        format_.reset(raw);
        if (int e = avformat_find_stream_info(raw, nullptr); e < 0) return ErrorText(e);
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return "no audio stream";
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) return "out of memory";
        avcodec_parameters_to_context(codec_.get(), raw->streams[stream_]->codecpar);
        if (int e = avcodec_open2(codec_.get(), codec, nullptr); e < 0) return ErrorText(e);
        if (codec_->ch_layout.nb_channels <= 0) av_channel_layout_default(&codec_->ch_layout, 2);
        rate_ = rate;
        if (std::string error = Configure(codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate); !error.empty())
            return error;
        if (raw->duration > 0) {
            // A header may claim any length: it is trusted only as far as the file's size could
            // hold sound at the lowest bit rate in use (4 kbit/s).
            double seconds = static_cast<double>(raw->duration) / AV_TIME_BASE;
            const std::int64_t bytes = file_.size();
            double plausible = bytes < 0 ? 0.0 : static_cast<double>(bytes) / kLowestBytesPerSecond;
            expectedFrames_ = static_cast<std::size_t>(std::min(seconds, plausible) * rate);
        }
        packet_.reset(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet_ || !frame_) return "out of memory";
        return {};
    }

    std::size_t expectedFrames() const { return expectedFrames_; }
    // The album of the container's tags or of the audio stream's own.
    // A text the container's own tags name ("album", "title", "artist"), the file's before the
    // stream's.
    std::optional<std::string> TagText(const char* key) const {
        const AVDictionary* sources[] = {format_->metadata, format_->streams[stream_]->metadata};
        for (const AVDictionary* tags : sources)
            if (const AVDictionaryEntry* e = av_dict_get(tags, key, nullptr, 0); e && e->value && *e->value)
                return std::string(e->value);
        return std::nullopt;
    }
    const std::string& error() const { return stopped_; }

    // Copies up to `frames` decoded frames into out, decoding packets as needed; 0 at the end.
    std::size_t Read(float* out, std::size_t frames) {
        while (samples_.size() - taken_ < 2 * frames && !ended_) DecodeMore();
        std::size_t n = std::min(frames, (samples_.size() - taken_) / 2);
        std::copy_n(samples_.data() + taken_, 2 * n, out);
        taken_ += 2 * n;
        if (taken_ == samples_.size()) {
            samples_.clear();
            taken_ = 0;
        }
        return n;
    }

private:
    // Reads one packet (or, at the end, drains the decoder and the converter).
    void DecodeMore() {
        if (taken_ > 0) {
            samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(taken_));
            taken_ = 0;
        }
        int e = av_read_frame(format_.get(), packet_.get());
        if (e < 0) {
            if (e != AVERROR_EOF) stopped_ = ErrorText(e);
            avcodec_send_packet(codec_.get(), nullptr);
            Drain(frame_.get());
            Convert(nullptr, 0);
            if (stopped_.empty() && damaged_) stopped_ = "damaged packets were skipped";
            ended_ = true;
            return;
        }
        if (packet_->stream_index == stream_) {
            // A damaged packet is skipped; the decoder resynchronises on the next one.
            if (avcodec_send_packet(codec_.get(), packet_.get()) < 0) damaged_ = true;
            Drain(frame_.get());
        }
        av_packet_unref(packet_.get());
    }

    // Builds the converter from the given input to stereo float at the output rate.
    std::string Configure(const AVChannelLayout& layout, int format, int inRate) {
        // A damaged header can claim any rate; converting from hundreds of megahertz would build
        // a resampling filter that takes minutes and gigabytes.
        if (inRate < kLowestRate || inRate > kHighestRate)
            return "unsupported sample rate of " + std::to_string(inRate) + " Hz";
        if (layout.nb_channels <= 0 || format < 0 || format >= AV_SAMPLE_FMT_NB) return "unsupported sample layout";
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* swr = nullptr;
        // This FFmpeg takes the layouts by non-const pointer, though it only reads them.
        int e = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, rate_, const_cast<AVChannelLayout*>(&layout),
                                    static_cast<AVSampleFormat>(format), inRate, 0, nullptr);
        if (e < 0 || !swr) return ErrorText(e);
        resampler_.reset(swr);
        if (int e2 = swr_init(swr); e2 < 0) {
            resampler_.reset();
            return ErrorText(e2);
        }
        av_channel_layout_uninit(&inLayout_);
        av_channel_layout_copy(&inLayout_, &layout);
        inFormat_ = format;
        inRate_ = inRate;
        return {};
    }

    void Drain(AVFrame* frame) {
        while (avcodec_receive_frame(codec_.get(), frame) >= 0) {
            // A stream may change its layout, sample format or rate between frames (a damaged
            // header, or songs joined end to end): the converter then follows the new frames,
            // after passing on what it still holds of the old ones.
            if (frame->format != inFormat_ || frame->sample_rate != inRate_ ||
                av_channel_layout_compare(&frame->ch_layout, &inLayout_) != 0) {
                Convert(nullptr, 0);
                if (!Configure(frame->ch_layout, frame->format, frame->sample_rate).empty()) damaged_ = true;
            }
            if (resampler_ && frame->extended_data && frame->nb_samples > 0)
                Convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
        }
    }

    void Convert(const std::uint8_t** in, int count) {
        if (!resampler_) return;
        int room = swr_get_out_samples(resampler_.get(), count);
        if (room <= 0) return;
        std::size_t old = samples_.size();
        samples_.resize(old + static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(samples_.data() + old);
        int got = swr_convert(resampler_.get(), &out, room, in, count);
        samples_.resize(old + static_cast<std::size_t>(got > 0 ? got : 0) * 2);
    }

    // Declared first, so it is closed after the format that reads through it.
    CheckedFile file_;
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<SwrContext, ResamplerCloser> resampler_;
    int stream_ = -1;
    int rate_ = 48000;
    // What the converter currently expects as input.
    AVChannelLayout inLayout_{};
    int inFormat_ = -1;
    int inRate_ = 0;
    bool damaged_ = false;
    bool ended_ = false;
    std::string stopped_;
    std::size_t expectedFrames_ = 0;
    std::unique_ptr<AVPacket, PacketCloser> packet_;
    std::unique_ptr<AVFrame, FrameCloser> frame_;
    // Converted frames not yet read, from taken_ on.
    std::vector<float> samples_;
    std::size_t taken_ = 0;
};

void QuietLibrary() {
    // The library's own notes (duration estimates and the like) would flood standard error;
    // failures reach the log through the results instead.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
}

class FfmpegStream : public PcmStream {
public:
    std::string Open(const std::string& path, int rate) { return session_.Open(path, rate); }
    std::size_t Read(float* out, std::size_t frames) override { return session_.Read(out, frames); }
    const std::string& error() const override { return session_.error(); }
    std::size_t expectedFrames() const override { return session_.expectedFrames(); }
    std::optional<std::string> TagText(const char* key) const { return session_.TagText(key); }

private:
    Session session_;
};

class FfmpegSource : public StreamSource {
public:
    FfmpegSource(std::string path, int rate) : path_(std::move(path)), rate_(rate) {}
    OpenedStream Open() const override {
        QuietLibrary();
        auto stream = std::make_unique<FfmpegStream>();
        if (std::string error = stream->Open(path_, rate_); !error.empty()) return OpenedStream{nullptr, error};
        return OpenedStream{std::move(stream), {}};
    }

private:
    std::string path_;
    int rate_;
};
}  // namespace

DecodeResult FfmpegDecoder::Decode(const std::string& path, int rate) const {
    OpenedStream opened = FfmpegSource(path, rate).Open();
    if (!opened.stream) return DecodeResult{nullptr, opened.error};
    PcmStream& stream = *opened.stream;
    // Reserved from the announced length (plus 1%), so the held buffer is about the PCM size and
    // is never copied to trim it; a header that announces too little just lets the buffer grow.
    std::vector<float> samples;
    samples.reserve(2 * (stream.expectedFrames() + stream.expectedFrames() / 100) + 8192);
    constexpr std::size_t kPiece = 16384;
    std::vector<float> piece(2 * kPiece);
    while (std::size_t got = stream.Read(piece.data(), kPiece))
        samples.insert(samples.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(2 * got));
    if (samples.empty()) return DecodeResult{nullptr, stream.error().empty() ? "no audio decoded" : stream.error()};
    return DecodeResult{std::make_shared<AudioClip>(path, 2, rate, std::move(samples)), stream.error()};
}

ProbeResult FfmpegDecoder::Probe(const std::string& path) const {
    QuietLibrary();
    FfmpegStream stream;
    ProbeResult result;
    if (std::string error = stream.Open(path, 48000); !error.empty()) {
        result.error = error;
        return result;
    }
    // The first sound is enough: a few milliseconds are decoded, the rest is not read.
    float piece[2 * 256];
    result.playable = stream.Read(piece, 256) > 0;
    if (!result.playable) result.error = stream.error().empty() ? "no audio decoded" : stream.error();
    result.album = stream.TagText("album");
    result.title = stream.TagText("title");
    result.artist = stream.TagText("artist");
    return result;
}

DecodeResult FfmpegDecoder::Stream(const std::string& path, int rate) const {
    return OpenStreamedClip(path, rate, std::make_shared<FfmpegSource>(path, rate));
}

}  // namespace engine::ffmpeg
