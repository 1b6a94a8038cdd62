#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// What a decoder makes of a file.
struct DecodeResult {
    /// The decoded clip, or null when nothing could be decoded.
    ClipPtr clip;
    /// Why decoding failed or stopped early; empty when the whole file decoded.
    std::string error;
};

/// Turns an audio file into a clip at a given rate; implemented by a platform backend.
///
/// Called on worker threads: implementations keep no shared mutable state.
class Decoder {
public:
    virtual ~Decoder() = default;
    /// Decodes the whole file at `path` to stereo float at `rate` Hz. A damaged or truncated file
    /// yields what could be decoded plus an error text; a file with no audio yields no clip.
    virtual DecodeResult Decode(const std::string& path, int rate) const = 0;
};

}  // namespace engine
