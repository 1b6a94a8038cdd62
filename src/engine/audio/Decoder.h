#pragma once
#include <optional>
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

/// What a decoder finds in a file without decoding all of it.
struct ProbeResult {
    /// Whether the file holds an audio stream that decodes to sound.
    bool playable = false;
    /// Why it is not playable; empty when it is.
    std::string error;
    /// The album the container's own tags name, if any.
    std::optional<std::string> album;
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
    /// Whether the file's audio decodes (its first sound is decoded, the rest is not read),
    /// whatever other streams (video, pictures) the file holds beside it.
    virtual ProbeResult Probe(const std::string& path) const = 0;
};

}  // namespace engine
