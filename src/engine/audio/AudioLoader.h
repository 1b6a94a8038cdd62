#pragma once
#include <memory>
#include <string>

#include "engine/Tasks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Decoder.h"

namespace engine {

/// Loads clips: files named by a "file://" location on a worker thread, built-in resources at once.
///
/// A failed load yields a null clip, one error log line naming the location, and an "audio"
/// trace record {"load", location, "failed"}; a good one is traced with "ok".
class AudioLoader {
public:
    /// The decoder that loads use (a platform backend sets it at start-up).
    static void SetDecoder(std::shared_ptr<const Decoder> decoder);
    /// True when a decoder is set.
    static bool hasDecoder();
    /// When set, a load blocks the main thread until its worker is done, so that headless runs
    /// see every load finish at the same frame, and streamed clips wait for their decoding
    /// (StreamCursor::SetWaitForDecoding).
    static void SetWaitForLoads(bool wait);
    /// The file path of a "file://" location: the text after the prefix, taken as it is.
    /// Empty when the location does not start with "file://".
    static std::string PathOfLocation(const std::string& location);
    /// Decodes the file of a "file://" location on a worker thread, at the output rate.
    static Task<ClipPtr> LoadAsync(const std::string& location);
    /// Opens the file of a "file://" location on a worker thread as a streamed clip (its first
    /// second decoded, the rest decoded while it plays; see AudioClip), at the output rate.
    static Task<ClipPtr> StreamAsync(const std::string& location);
    /// Decodes a built-in resource (a name under the assets folder) now; loaded once, then shared.
    static ClipPtr LoadResource(const std::string& name);
    /// Opens a built-in resource as a streamed clip now (its first second decoded); opened once
    /// per output rate, then shared. For songs; effects are better held whole (LoadResource).
    static ClipPtr StreamResource(const std::string& name);
    /// Decodes a file now, with the same logging and tracing as the other loads.
    static ClipPtr LoadFile(const std::string& path, const std::string& location, int rate);
};

}  // namespace engine
