#pragma once
#include "engine/audio/Decoder.h"

namespace engine::ffmpeg {

/// Decodes mp3, m4a (AAC, ALAC), flac, ogg (Vorbis, Opus) and wav files to stereo float at the
/// requested rate. Skips damaged packets and stops at the first unreadable part of the file,
/// keeping what came before it.
class FfmpegDecoder : public Decoder {
public:
    DecodeResult Decode(const std::string& path, int rate) const override;
    /// A streamed clip: the first second decoded now, the rest while it plays.
    DecodeResult Stream(const std::string& path, int rate) const override;
};

}  // namespace engine::ffmpeg
