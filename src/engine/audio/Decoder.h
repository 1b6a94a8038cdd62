#pragma once
#include <cstddef>
#include <memory>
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
    /// The album, title and artist the container's own tags name, if any.
    std::optional<std::string> album;
    std::optional<std::string> title;
    std::optional<std::string> artist;
};

/// A file read from its start in pieces, as stereo float at a fixed rate.
class PcmStream {
public:
    virtual ~PcmStream() = default;
    /// Reads up to `frames` frames into `out` (2 × frames floats, interleaved); returns how many
    /// it read. 0 means the end, or a failure that error() then names.
    virtual std::size_t Read(float* out, std::size_t frames) = 0;
    /// Why reading stopped before the end, or why packets were skipped; empty otherwise.
    virtual const std::string& error() const = 0;
    /// Frames the file's header announces (0 when it announces none); only an estimate.
    virtual std::size_t expectedFrames() const = 0;
};

/// What opening a stream gives: the stream, or why there is none.
struct OpenedStream {
    std::unique_ptr<PcmStream> stream;
    std::string error;
};

/// Opens the same file from its start as often as asked (each playback of a streamed clip reads
/// its own stream). Called on worker threads.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual OpenedStream Open() const = 0;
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
    /// A clip of the file that is decoded while it plays (see AudioClip::streamed). Decoders
    /// that cannot read in pieces decode the whole file instead.
    virtual DecodeResult Stream(const std::string& path, int rate) const { return Decode(path, rate); }
};

/// Frames a streamed clip keeps decoded from its start (one second at 48000 Hz), so that every
/// playback starts at once while its own stream opens.
constexpr std::size_t kStreamHeadFrames = 48000;

/// Opens `source` once, reads its first kStreamHeadFrames frames and returns a streamed clip of
/// it (a clip held whole when the file ends within them); no clip when the file opens to no audio.
DecodeResult OpenStreamedClip(std::string name, int rate, std::shared_ptr<const StreamSource> source);

}  // namespace engine
