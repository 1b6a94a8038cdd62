#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class StreamSource;

/// Decoded sound: interleaved float samples, a channel count and a rate.
///
/// A clip is held whole in memory, or streamed: then it holds only its first frames (the head)
/// and every voice that plays it decodes the file on a worker into a bounded buffer as it goes
/// (StreamCursor). A streamed clip learns its exact length when a voice first reaches its end;
/// until then samples() is the length the file's header announces.
class AudioClip {
public:
    /// A clip of `channels` (1 or 2) interleaved channels at `rate` Hz; frames = samples / channels.
    AudioClip(std::string name, int channels, int rate, std::vector<float> samples);
    /// A streamed stereo clip: its head, the frames the header announces, and the file to read.
    AudioClip(std::string name, int rate, std::vector<float> head, std::size_t expectedFrames,
              std::shared_ptr<const StreamSource> source);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The name it was loaded under (a resource name or a file path).
    const std::string& name() const { return name_; }
    /// Interleaved channels per frame.
    int channels() const { return channels_; }
    /// Frames per second.
    int frequency() const { return rate_; }
    /// Number of frames (of a streamed clip: exact once known, else the announced length).
    std::size_t samples() const;
    /// Length in seconds.
    double length() const { return static_cast<double>(samples()) / rate_; }
    /// Interleaved sample data: the whole clip, or a streamed clip's head.
    const std::vector<float>& data() const { return data_; }
    /// Frames held in data().
    std::size_t heldFrames() const { return frames_; }
    /// Sample of one channel at one frame of data() (mono clips answer every channel).
    float At(std::size_t frame, int channel) const {
        return data_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel < channels_ ? channel : 0)];
    }
    /// Bytes held by the sample data.
    std::size_t memoryBytes() const { return data_.capacity() * sizeof(float); }

    /// True when the clip is decoded while it plays.
    bool streamed() const { return static_cast<bool>(source_); }
    /// The file a streamed clip reads (null for a clip held whole).
    const std::shared_ptr<const StreamSource>& source() const { return source_; }
    /// Exact frame count of a streamed clip, 0 while unknown.
    std::uint64_t knownLength() const { return knownLength_.load(std::memory_order_acquire); }
    /// Records the exact frame count (the first voice to reach the end does).
    void SetKnownLength(std::uint64_t frames) const;

private:
    std::string name_;
    int channels_;
    int rate_;
    std::vector<float> data_;
    std::size_t frames_;
    std::size_t expectedFrames_ = 0;
    std::shared_ptr<const StreamSource> source_;
    mutable std::atomic<std::uint64_t> knownLength_{0};
};

/// Clips are immutable once built and shared between sources.
using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
