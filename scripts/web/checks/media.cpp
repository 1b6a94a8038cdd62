// FFmpeg decodes every song format the game accepts and swresample converts it; TagLib reads
// the same files' tags. The files are made on the host by check-deps.sh and embedded.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cmath>
#include <string>

#include "check.h"

struct Decoded {
    long frames = 0;   // 44.1 kHz stereo frames out of swresample
    double peak = 0;   // largest sample, 0..1
    long crossings = 0;  // sign changes of the left channel (a 440 Hz tone makes 880 a second)
    std::string error;
};

static Decoded Decode(const std::string& path) {
    Decoded result;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        result.error = "open";
        return result;
    }
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext* context = stream >= 0 && codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context || avcodec_parameters_to_context(context, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(context, codec, nullptr) < 0) {
        result.error = "no decoder";
        avcodec_free_context(&context);
        avformat_close_input(&format);
        return result;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, 44100, &context->ch_layout, context->sample_fmt,
                            context->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0) {
        result.error = "swresample";
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    float out[2 * 8192];
    int lastSign = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out)};
            int n = swr_convert(resampler, planes, 8192, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            for (int i = 0; i < 2 * n; ++i) result.peak = std::fmax(result.peak, std::fabs(out[i]));
            // With a margin, so that the encoders' near-silent edges count no crossings.
            for (int i = 0; i < n; ++i) {
                int sign = out[2 * i] > 0.02f ? 1 : out[2 * i] < -0.02f ? -1 : 0;
                if (sign != 0 && lastSign != 0 && sign != lastSign) ++result.crossings;
                if (sign != 0) lastSign = sign;
            }
            if (n > 0) result.frames += n;
            av_frame_unref(frame);
        }
    };
    while (result.error.empty() && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0) drain();
        av_packet_unref(packet);
    }
    if (result.error.empty()) {
        avcodec_send_packet(context, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return result;
}

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);
    // Each argument is a file holding one second of a 440 Hz tone titled "Tone".
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        std::string name = path.substr(path.rfind('/') + 1);
        Decoded d = Decode(path);
        std::string what = name + " decodes to about a second of a tone";
        if (!d.error.empty()) std::printf("%s: %s\n", name.c_str(), d.error.c_str());
        std::printf("%s: %ld frames, peak %.3f, %ld zero crossings\n", name.c_str(), d.frames, d.peak, d.crossings);
        // The host's generator writes the tone at an eighth of full scale, made stereo at -3 dB.
        check::expect(d.error.empty() && d.frames > 44100 * 9 / 10 && d.frames < 44100 * 12 / 10 && d.peak > 0.06 &&
                          d.peak < 0.12 && d.crossings > 860 && d.crossings < 900,
                      what.c_str());
        TagLib::FileRef file(path.c_str());
        int ms = file.isNull() || !file.audioProperties() ? -1 : file.audioProperties()->lengthInMilliseconds();
        std::string lengthWhat = name + ": TagLib reads a length of about a second (" + std::to_string(ms) + " ms)";
        check::expect(ms > 900 && ms < 1200, lengthWhat.c_str());
        // (TagLib 1.13, on the desktop too, does not read the title of a WAV file that ffmpeg
        // wrote: only the length is checked there.)
        if (name.find(".wav") != std::string::npos) continue;
        std::string title = file.isNull() || !file.tag() ? std::string("(none)") : file.tag()->title().to8Bit(true);
        std::string tagWhat = name + " has its title tag (read " + title + ")";
        check::expect(title == "Tone", tagWhat.c_str());
    }
    // A file that is not audio is refused, not crashed on (quietly: the refusal is expected).
    av_log_set_level(AV_LOG_QUIET);
    check::expect(!Decode("/media/not-audio.mp3").error.empty(), "a text file named .mp3 is refused");
    return check::finish("ffmpeg+taglib");
}
