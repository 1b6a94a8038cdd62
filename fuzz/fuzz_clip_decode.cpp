// Clip decoding: any bytes in a song file decode to a sound, to part of one with a reason, or to
// nothing with a reason, through the same FFmpeg decoder the game plays songs with.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    // One scratch file per process, removed at exit.
    static const struct Scratch {
        std::string path;
        Scratch() {
            av_log_set_level(AV_LOG_QUIET);
            const char* dir = std::getenv("TMPDIR");
            path = std::string(dir && *dir ? dir : "/tmp") + "/kestrune-fuzz-clip-" + std::to_string(::getpid());
        }
        ~Scratch() { ::unlink(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const engine::ffmpeg::FfmpegDecoder decoder;
    engine::DecodeResult r = decoder.Decode(path, 44100);
    if (!r.clip) {
        fuzz::Check(!r.error.empty(), "a file that gives no sound has a reason");
        return 0;
    }
    fuzz::Check(r.clip->channels() == 2 && r.clip->frequency() == 44100, "clips come out as stereo at the asked rate");
    fuzz::Check(r.clip->data().size() == r.clip->samples() * 2, "the sample count matches the data");
    // Streamed, the same file starts with the same frames.
    engine::DecodeResult s = decoder.Stream(path, 44100);
    fuzz::Check(s.clip != nullptr, "a file that decodes whole also streams");
    if (s.clip) {
        const auto& head = s.clip->data();
        fuzz::Check(head.size() <= r.clip->data().size() &&
                        std::equal(head.begin(), head.end(), r.clip->data().begin(),
                                   [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }),
                    "a stream's head is the start of the whole decode");
    }
    return 0;
}
