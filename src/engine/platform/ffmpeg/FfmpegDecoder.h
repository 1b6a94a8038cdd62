#pragma once
#include "engine/audio/Decoder.h"

namespace engine::ffmpeg {

/// Decodes mp3, m4a (AAC, ALAC), flac, ogg (Vorbis, Opus) and wav files to stereo float at the
/// requested rate. Stops at the first unreadable packet and keeps what came before it.
class FfmpegDecoder : public Decoder {
public:
    DecodeResult Decode(const std::string& path, int rate) const override;
    ProbeResult Probe(const std::string& path) const override;
};

}  // namespace engine::ffmpeg
