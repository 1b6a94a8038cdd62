#include "engine/platform/ffmpeg/FfmpegDecoder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
// Packets a probe reads at most before it gives up on hearing any sound (a file whose audio
// packets are far apart, between those of a video, still gets there).
constexpr int kProbePackets = 4096;

void Quiet() {
    // The library's own notes (duration estimates and the like) would flood standard error;
    // failures reach the log through the results instead.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
}

std::string ErrorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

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

    std::string Open(const std::string& path, int rate, bool wholeSong = true) {
        AVFormatContext* raw = nullptr;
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
        // Reserve the whole song up front so the held buffer is its PCM size, not a doubling.
        // A header may claim any length: it is trusted only as far as the file's size could hold
        // sound at the lowest bit rate in use (4 kbit/s); beyond that the buffer just grows.
        if (wholeSong && raw->duration > 0) {
            double seconds = static_cast<double>(raw->duration) / AV_TIME_BASE;
            std::error_code ec;
            auto bytes = std::filesystem::file_size(path, ec);
            double plausible = ec ? 0.0 : static_cast<double>(bytes) / kLowestBytesPerSecond;
            seconds = std::min(seconds, plausible);
            samples_.reserve(static_cast<std::size_t>(seconds * rate * 2.0 * 1.01) + 4096);
        }
        return {};
    }

    // Reads to the end, or only until the first sound when `firstSound` is set (at most
    // kProbePackets packets then); returns the reason decoding stopped early, if it did.
    std::string Run(bool firstSound = false) {
        int packets = 0;
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        std::string stopped;
        while (true) {
            int e = av_read_frame(format_.get(), packet.get());
            if (e == AVERROR_EOF) break;
            if (e < 0) {
                stopped = ErrorText(e);
                break;
            }
            if (packet->stream_index == stream_) {
                // A damaged packet is skipped; the decoder resynchronises on the next one.
                if (avcodec_send_packet(codec_.get(), packet.get()) < 0) damaged_ = true;
                Drain(frame.get());
            }
            av_packet_unref(packet.get());
            if (firstSound && (!samples_.empty() || ++packets >= kProbePackets)) break;
        }
        avcodec_send_packet(codec_.get(), nullptr);
        Drain(frame.get());
        Convert(nullptr, 0);
        if (stopped.empty() && damaged_) stopped = "damaged packets were skipped";
        return stopped;
    }

    // The album of the container's tags or of the audio stream's own.
    std::optional<std::string> Album() const {
        const AVDictionary* sources[] = {format_->metadata, format_->streams[stream_]->metadata};
        for (const AVDictionary* tags : sources)
            if (const AVDictionaryEntry* e = av_dict_get(tags, "album", nullptr, 0); e && e->value && *e->value)
                return std::string(e->value);
        return std::nullopt;
    }

    std::vector<float> Take() {
        samples_.shrink_to_fit();
        return std::move(samples_);
    }

private:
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
    std::vector<float> samples_;
};
}  // namespace

DecodeResult FfmpegDecoder::Decode(const std::string& path, int rate) const {
    Quiet();
    Session session;
    if (std::string error = session.Open(path, rate); !error.empty()) return DecodeResult{nullptr, error};
    std::string stopped = session.Run();
    std::vector<float> samples = session.Take();
    if (samples.empty()) return DecodeResult{nullptr, stopped.empty() ? "no audio decoded" : stopped};
    return DecodeResult{std::make_shared<AudioClip>(path, 2, rate, std::move(samples)), stopped};
}

ProbeResult FfmpegDecoder::Probe(const std::string& path) const {
    Quiet();
    Session session;
    ProbeResult result;
    if (std::string error = session.Open(path, 48000, false); !error.empty()) {
        result.error = error;
        return result;
    }
    std::string stopped = session.Run(true);
    result.album = session.Album();
    result.playable = !session.Take().empty();
    if (!result.playable) result.error = stopped.empty() ? "no audio decoded" : stopped;
    return result;
}

}  // namespace engine::ffmpeg
