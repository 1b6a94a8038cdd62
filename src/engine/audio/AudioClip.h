#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded sound held whole in memory: interleaved float samples, a channel count and a rate.
class AudioClip {
public:
    /// A clip of `channels` (1 or 2) interleaved channels at `rate` Hz; frames = samples / channels.
    AudioClip(std::string name, int channels, int rate, std::vector<float> samples);

    /// The name it was loaded under (a resource name or a file path).
    const std::string& name() const { return name_; }
    /// Interleaved channels per frame.
    int channels() const { return channels_; }
    /// Frames per second.
    int frequency() const { return rate_; }
    /// Number of frames.
    std::size_t samples() const { return frames_; }
    /// Length in seconds.
    double length() const { return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0; }
    /// Interleaved sample data.
    const std::vector<float>& data() const { return data_; }
    /// Sample of one channel at one frame (mono clips answer every channel).
    float At(std::size_t frame, int channel) const {
        return data_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel < channels_ ? channel : 0)];
    }
    /// Bytes held by the sample data.
    std::size_t memoryBytes() const { return data_.capacity() * sizeof(float); }

private:
    std::string name_;
    int channels_;
    int rate_;
    std::vector<float> data_;
    std::size_t frames_;
};

/// Clips are immutable once built and shared between sources.
using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
